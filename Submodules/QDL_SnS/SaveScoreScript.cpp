/*
 * Gathers a level's results in memory and hands them on when it ends. InitializeScore opens an
 * attempt and needs the questions loaded; each question then runs from InitializeQuestion through
 * IncorrectBubble for wrong pops to QuestionAnswered, which files the entry in levelScore.
 * SaveIntoJson turns those entries into stars and one JSON text that serves both the upload and
 * the score file. Stage, level and sound come from the shared GlobalData context, the hub's
 * details from the user object.
 */
#include "Submodules/QDL_SnS/SaveScoreScript.h"

#include <filesystem>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UserFolder.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "framework/extensions/NumericExtensions.h"

namespace Quendle::SoundsAndSymbols {

namespace {
Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }
std::string UserName() { return Prefs().GetString("CurrentUsername"); }
}  // namespace

// The sound is taken afresh from the user, replacing whatever the play context held; stage and
// level stay as the context has them.
void SaveScoreScript::Start() {
    user = &Container::User::Instance();
    savedToDB = false;
    bubblePoppedTimer = Engine::Stopwatch{};
    GlobalData::sound() = user->ChosenSound;
}

// Falls back to the user instance while the reference is empty, as it is before Start has run.
Container::User& SaveScoreScript::CurrentUser() {
    if (auto* u = user.Get()) return *u;
    return Container::User::Instance();
}

// Stores a new time on every call instead of reading the one kept: first when the attempt opens,
// again when it is saved. A failure to save the preferences is logged and the time is still
// returned.
std::string SaveScoreScript::GetAttemptDatetime() {
    std::string key = AttemptKey(UserName(), GlobalData::stage(), GlobalData::level(), GlobalData::sound());
    std::string now = Engine::Clock::Current().UtcNow().ToString();
    Prefs().SetString(key, now);
    if (auto saved = Prefs().Save(); !saved) Engine::Log::Warning("Preferences not saved: " + saved.Error());
    return now;
}

void SaveScoreScript::InitializeScore() {
    std::string attempt = GetAttemptDatetime();
    levelScore = LevelScore{};
    levelScore.stage = GlobalData::stage();
    levelScore.level = GlobalData::level();
    levelScore.sound_name = GlobalData::stage() == 2 ? GlobalData::sound().value_or("") : std::string();
    levelScore.attempt_datetime = attempt;
    // Works from the loaded question list, so the questions must have been read before
    // InitializeScore runs.
    levelScore.CalcMistakeCodesPerLevel(JSONReader::Questions());
}

// Starts from an empty entry, so wrong codes of the question before cannot lower this one's score.
// incorrectBubbles and the stopwatch are left alone.
void SaveScoreScript::InitializeQuestion(const JsonQuestion& curQuestion) {
    questionScore = QuestionScore{};
    questionScore.question_id = curQuestion.id;
    questionScore.mistake_category = curQuestion.category;
}

void SaveScoreScript::SoundPlayed(const std::string& bubbleCode) { levelScore.sounds_played.push_back(bubbleCode); }

void SaveScoreScript::IncorrectBubble(const std::string& bubbleCode) {
    // Only the first two wrong codes of a question count against it.
    if (questionScore.bubble_codes.size() < 2) questionScore.bubble_codes.push_back(bubbleCode);
}

// Files a copy of questionScore; a second call without InitializeQuestion in between would file
// the same question twice.
void SaveScoreScript::QuestionAnswered(Engine::TimeSpan time) {
    using TarnwickCore::Extensions::NumericExtensions::Clamp;
    questionScore.time_to_answer = DurationText(time);
    questionScore.question_datetime = Engine::Clock::Current().UtcNow().ToString();
    // No wrong code gives 2, one gives 1, two give 0.
    questionScore.question_score = Clamp(2 - static_cast<int>(questionScore.bubble_codes.size()), 0, 2);
    levelScore.questions.push_back(questionScore);
}

int SaveScoreScript::calcGameScore() {
    levelScore.game_percent = GamePercent(levelScore.questions, static_cast<int>(JSONReader::Questions().size()));
    return StarsForPercent(levelScore.game_percent, GlobalData::scoreThresholds);
}

void SaveScoreScript::SaveIntoJson() {
    int stars = calcGameScore();
    Container::GlobalData::Instance().SnSLevelScore = stars;
    auto& player = CurrentUser();
    // Must come before ToJson, as must calcGameScore, which sets game_percent: later changes to
    // levelScore would not reach the text.
    if (player.Stage == 2) levelScore.sound_name = player.ChosenSound;
    std::string content = Engine::Json::ToJson(levelScore);

    // The level waits for savedToDB: a store or upload step that fails is logged, and the
    // level still ends. Alone, without the hub, the game keeps only its score file: there is
    // no hub store to fold the stars into and no back-end to send them to.
    if (GlobalData::inSuperProject()) {
        // Both hub steps share this try: if the store update throws, the upload is not started,
        // and the score file is still attempted.
        try {
            Container::GameScoreTable previous = player.Stage == 2 ? Container::GameScoreTable(player.Stage2GameScoreData)
                                                                   : Container::GameScoreTable(player.GameScoreData);
            Container::FileManager::Instance().UpdateGameScoreData(
                player.Username, Container::GameScoreDto(Container::Models::GameTypes::SOUNDS_AND_SYMBOLS, stars, player.Stage,
                                                         player.CurrentLevel, previous, levelScore.attempt_datetime));
            // Not waited for: the client runs the upload as its own routine (and queues a failure).
            StartRoutine(Container::Network::Instance().MakeRequest(
                ApiRequest(player.Username,
                           Container::GameScoreDto(Container::Models::GameTypes::SOUNDS_AND_SYMBOLS, stars, player.Stage,
                                                   Container::GameRecordJson{content}, levelScore.attempt_datetime),
                           Container::RequestTypes::SET_GAME_SCORES, nullptr)));
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Handing the score to the hub failed: ") + e.what());
        }
    }
    // Set even after a failed hub step and before the file is written, so the early returns below
    // leave it true.
    savedToDB = true;

    // The file is named by the time of saving, which also becomes the stored attempt time.
    std::string time = GetAttemptDatetime();
    // The name carries the time of saving, while attempt_datetime inside content keeps the time
    // the attempt began.
    auto file = Container::UserFile(UserName(),
                                    ScoreFileName(GlobalData::stage(), GlobalData::level(), GlobalData::sound(), time));
    // Recorded before anything is written, so ScoreFilePath names the file even if writing fails;
    // it is empty when no path could be made.
    scoreFile_ = file ? file->string() : std::string();
    const auto& data = Engine::Store::DataFolder::Current();
    if (!file) {
        Engine::Log::Error("Saving didn't work: the user name \"" + UserName() + "\" cannot name a folder");
        return;
    }
    if (auto made = data.CreateFolder(file->parent_path()); !made) {
        Engine::Log::Error("Saving didn't work: " + made.Error());
        return;
    }
    if (auto written = data.WriteAtomic(*file, content); !written) Engine::Log::Error("Saving didn't work: " + written.Error());
}

}  // namespace Quendle::SoundsAndSymbols
