/*
 * Gathers what happens in a level's turns into one growing attempt record, then stores and uploads
 * it. InitializeScore has to run first, with the documents read and the question index set,
 * because it chooses the attempt's time, file and record from them. A turn then goes through
 * InitializeQuestion, the counters, QuestionAnswered and SaveIntoJson in that order: questionScore
 * collects the turn and is copied into levelScore at the save. attempt_datetime ties the stored
 * preference, the file name and the record together.
 */
#include "Submodules/QDL_SM/SaveScoreScript.h"

#include <algorithm>

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/ScoreRules.h"
#include "Submodules/QDL_SM/ScoreUpload.h"
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/UserFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"

namespace Quendle::SoundManipulation {

namespace {

// The attempt's key and folder go by this stored name, whereas the upload uses the user record's
// Username.
std::string CurrentUsername() { return Engine::Store::Preferences::Instance().GetString("CurrentUsername"); }

std::string NowText() { return Engine::Clock::Current().UtcNow().ToString(); }

bool IsHomophonePair(const JsonQuestion& question) {
    return std::find(question.categories.begin(), question.categories.end(), "HOM") != question.categories.end();
}

// A failed write is only logged; play goes on with the value already set.
void SavePreferences() {
    if (auto saved = Engine::Store::Preferences::Instance().Save(); !saved)
        Engine::Log::Warning("The preferences could not be saved: " + saved.Error());
}

// Reads GlobalData at the moment of the call, so stage, level and sound must be set before.
std::string AttemptKey() {
    return AttemptTimeKey(CurrentUsername(), GlobalData::Stage(), GlobalData::Level(), GlobalData::Sound());
}

}  // namespace

void SaveScoreScript::Start() {
    savedToDB = false;
    user = Engine::Ref<Container::User>(&Container::User::Instance());
}

Container::User& SaveScoreScript::TheUser() {
    // The reference is empty until Start has run, and InitializeScore is called from another
    // component's routine; the shared instance stands in then.
    if (auto* live = user.Get()) return *live;
    return Container::User::Instance();
}

void SaveScoreScript::GetAttemptDatetime() {
    auto& preferences = Engine::Store::Preferences::Instance();
    const std::string key = AttemptKey();
    // Index 0 means the level begins at its first turn, so a stored time is replaced even when
    // there is one. With index 3 the stored time is kept, and with it the attempt's file.
    if (preferences.HasKey(key) && GlobalData::Question() != 0) {
        attempt_datetime = preferences.GetString(key);
        return;
    }
    attempt_datetime = NowText();
    preferences.SetString(key, attempt_datetime);
    SavePreferences();
}

// Depends on attempt_datetime, so it names the right file only after GetAttemptDatetime.
std::optional<std::filesystem::path> SaveScoreScript::AttemptFilePath() const {
    return Container::UserFile(CurrentUsername(), AttemptFileName(GlobalData::Stage(), GlobalData::Level(),
                                                                  GlobalData::Sound(), attempt_datetime));
}

void SaveScoreScript::InitializeScore() {
    GetAttemptDatetime();

    std::optional<LevelScore> resumed;
    const auto& data = Engine::Store::DataFolder::Current();
    // A missing file, unreadable text, JSON that does not parse or a record of another time all
    // leave `resumed` empty, and a new record is made below.
    if (auto path = AttemptFilePath(); path && data.IsFile(*path)) {
        if (auto text = data.Read(*path)) {
            auto record = Engine::Json::FromJson<LevelScore>(*text);
            if (record && record->attempt_datetime == attempt_datetime) resumed = std::move(*record);
        }
    }
    // A stored attempt that already holds every turn of the chain is finished: appending to it
    // would give it more turns than the level has (and a percent above 1), so a new attempt
    // starts instead. This happens when the resume index was left by another user of the device.
    const std::size_t turns = JSONReader::Questions().size() > 1 ? JSONReader::Questions().size() - 1 : 0;
    // Five words make four turns: a record with three is resumed, one with four is finished.
    // Without the test for 0, a chain too short for a turn would make every stored record count as
    // finished.
    if (resumed && turns > 0 && resumed->questions.size() >= turns) {
        Engine::Log::Warning("The attempt of " + attempt_datetime + " is complete already; a new attempt starts");
        resumed.reset();
        attempt_datetime = NowText();
        // The new time replaces the stored one; otherwise the next entry at a later turn would
        // find the finished attempt again.
        Engine::Store::Preferences::Instance().SetString(AttemptKey(), attempt_datetime);
        SavePreferences();
    }

    levelScore = resumed ? std::move(*resumed)
                         : LevelScore(attempt_datetime, GlobalData::Stage(), GlobalData::Level(), GlobalData::Sound(),
                                      static_cast<int>(JSONReader::SoundCodes().size()));
    // True outside stage 2. In stage 2 it holds only while the sound being played is the one the
    // user has chosen.
    const bool countProfile = GlobalData::Stage() != 2 || GlobalData::Sound() == TheUser().ChosenSound;
    levelScore.CalcMistakeCodesPerLevel(JSONReader::Questions(), countProfile);
    // A new stopwatch, so no time from earlier play reaches the first turn; StartTimer sets it
    // going.
    questionTimer = Engine::Stopwatch{};
}

// Replaces the whole entry, so the previous turn must have been saved by now or its counts are
// lost. Clearing the flag lets SaveIntoJson accept the new turn.
void SaveScoreScript::InitializeQuestion(int question_id, int tickerNum) {
    questionScore = QuestionScore(question_id, tickerNum);
    turnSaved_ = false;
}

void SaveScoreScript::SetVowelSlots(bool s2, bool s3, bool s4) {
    // Emptied first, because a resumed record may already hold slots. With s2 and s4 set the list
    // becomes 2, 4.
    levelScore.vowel_slots.clear();
    if (s2) levelScore.vowel_slots.push_back(2);
    if (s3) levelScore.vowel_slots.push_back(3);
    if (s4) levelScore.vowel_slots.push_back(4);
}

void SaveScoreScript::StartTimer() { questionTimer.Start(); }
void SaveScoreScript::StartingWordPlayed() { questionScore.times_starting_word_played += 1; }
void SaveScoreScript::AnswerWordPlayed() { questionScore.times_answer_word_played += 1; }
void SaveScoreScript::TutorialPlayed() { questionScore.times_help_played += 1; }

void SaveScoreScript::RecordMistakeCode(std::string category, const JsonQuestion& curQuestion) {
    // Only the turn's first two mistakes are recorded by category.
    if (questionScore.mistake_codes.size() > 1) return;
    questionScore.mistake_codes.push_back(std::move(category));
    // Sits behind the same limit as the category, so it rises by at most 2 in a turn.
    if (IsHomophonePair(curQuestion)) questionScore.homophone_mistakes += 1;
}

void SaveScoreScript::IncorrectSlotSelected(const std::string& sound, int slotNum, const JsonQuestion& curQuestion) {
    // Counts each wrong slot, also after RecordMistakeCode has stopped taking categories, and the
    // turn's score uses this full count.
    questionScore.incorrect_slots_selected += 1;
    RecordMistakeCode("BAD_SLOT", curQuestion);
    Engine::Log::Info(Engine::Format("Incorrect slot chosen for slot {0}: {1}", slotNum + 1, sound));
}

void SaveScoreScript::IncorrectSoundSelected(const std::string& sound, int slotNum, const JsonQuestion& curQuestion,
                                             int errorCodeNum) {
    if (slotNum >= 0) {
        auto& reels = questionScore.incorrect_codes_selected;
        // Grows the lists when the reel lies beyond them: slot 3 with three lists makes a fourth.
        // A negative slot has no list and skips this part.
        if (static_cast<std::size_t>(slotNum) >= reels.size()) reels.resize(static_cast<std::size_t>(slotNum) + 1);
        reels[static_cast<std::size_t>(slotNum)].Add(sound);
    }
    std::string category;
    // Indexed by rank among the changed positions, not by reel. If reels 0 and 2 must change, a
    // mistake on reel 2 has rank 1 and takes categories[1].
    if (errorCodeNum >= 0 && static_cast<std::size_t>(errorCodeNum) < curQuestion.categories.size()) {
        category = curQuestion.categories[static_cast<std::size_t>(errorCodeNum)];
        RecordMistakeCode(category, curQuestion);
    } else {
        // The wrong code still counts against the turn; no category is made up for it.
        Engine::Log::Warning(Engine::Format("No category for changed position {0} of \"{1}\"; the mistake is recorded "
                                            "without one",
                                            errorCodeNum, curQuestion.word));
    }
    Engine::Log::Info(Engine::Format("Incorrect choice made in slot {0}: {1}, {2}", slotNum + 1, sound, category));
}

// Reels with 2, 0 and 1 wrong codes give 3.
int SaveScoreScript::CalculateLetterMistakeScore(const std::vector<CodesSelected>& codes) {
    int count = 0;
    for (const auto& reel : codes) count += static_cast<int>(reel.incorrect_codes.size());
    return count;
}

// Has to come after the turn's last mistake and before SaveIntoJson, which copies the entry as it
// stands. The time is read between Stop and Reset, so the next turn starts from zero.
void SaveScoreScript::QuestionAnswered() {
    questionTimer.Stop();
    questionTimeFinal = questionTimer.Elapsed();
    questionTimer.Reset();
    questionScore.time_to_answer = DurationText(questionTimeFinal);
    questionScore.question_score = TurnScore(questionScore.incorrect_slots_selected,
                                             CalculateLetterMistakeScore(questionScore.incorrect_codes_selected));
    questionScore.question_datetime = NowText();
}

// Needs the last turn already appended. The sum covers the turns of a resumed record too: scores
// of 2, 2, 1 and 2 give 7. It also sets game_percent, which therefore has to happen before the
// record is turned into JSON.
int SaveScoreScript::calcGameScore() {
    int sum = 0;
    for (const auto& turn : levelScore.questions) sum += turn.question_score;
    levelScore.game_percent = GamePercent(sum, JSONReader::Questions().size());
    return StarsFor(levelScore.game_percent, GlobalData::scoreThresholds);
}

void SaveScoreScript::SaveIntoJson(bool calcFinalAndSend) {
    if (turnSaved_) {
        Engine::Log::Warning(Engine::Format("Turn {0} has been saved already; it is not counted again",
                                            questionScore.question_id));
        // The turn's save was started before, and the turn's end waits for this flag.
        savedToDB = true;
        return;
    }
    // Appended before the stars are worked out, so the last turn counts towards them.
    levelScore.questions.push_back(questionScore);
    turnSaved_ = true;

    auto& u = TheUser();
    // Stays 0 until the level's last turn, so earlier uploads carry a score of 0.
    int gameScore = 0;
    // Alone, without the hub, the game keeps only its attempt file: there is no hub store to
    // fold the stars into and no back-end to send them to.
    const bool inHub = GlobalData::inSuperProject();
    if (calcFinalAndSend) {
        gameScore = calcGameScore();
        Container::GlobalData::Instance().SMLevelScore = gameScore;
        // Stage 2 keeps its scores in a table of its own, and the new stars are passed on together
        // with the table they belong to.
        Container::GameScoreTable previous = u.Stage == 2 ? Container::GameScoreTable(u.Stage2GameScoreData)
                                                          : Container::GameScoreTable(u.GameScoreData);
        if (inHub)
            Container::FileManager::Instance().UpdateGameScoreData(
                u.Username, Container::GameScoreDto(Container::Models::GameTypes::SOUND_MANIPULATION, gameScore, u.Stage,
                                                    u.CurrentLevel, previous, attempt_datetime));
    }

    // The payload takes the record's JSON now, so later turns never change what this upload
    // sends; the attempt file gets the same text.
    const std::string json = Engine::Json::ToJson(levelScore);
    if (inHub)
        SendScore(ApiRequest(u.Username,
                             Container::GameScoreDto(Container::Models::GameTypes::SOUND_MANIPULATION, gameScore, u.Stage,
                                                     Container::GameRecordJson{json}, attempt_datetime),
                             Container::RequestTypes::SET_GAME_SCORES, nullptr));
    // Raised before the file is written, so a failed write below does not hold up the turn flow
    // that waits for this flag.
    savedToDB = true;

    auto path = AttemptFilePath();
    if (!path) {
        Engine::Log::Error("Saving didn't work: the user name cannot name a folder");
        return;
    }
    const auto& data = Engine::Store::DataFolder::Current();
    if (auto folder = data.CreateFolder(path->parent_path()); !folder) {
        Engine::Log::Error("Saving didn't work: " + folder.Error());
        return;
    }
    // The whole record is written each time, so a turn missed by one failed write is included in
    // the next one that succeeds.
    if (auto written = data.WriteAtomic(*path, json); !written)
        Engine::Log::Error("Saving didn't work: " + written.Error());
}

}  // namespace Quendle::SoundManipulation
