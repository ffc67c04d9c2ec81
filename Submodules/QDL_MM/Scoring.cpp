/*
 * Carries one attempt's record from question to question. QuestionShown opens a question,
 * NewQuestionAttempt closes it and appends its entry, and SaveIntoJson then uploads and writes the
 * whole record so far. The attempt time also lives in the preferences, so a level that is left and
 * resumed can keep it. Two flags decide whether an answer counts, and after a finished level only
 * Reset lets answers in again.
 */
#include "Submodules/QDL_MM/Scoring.h"

#include "Submodules/QDL_MM/GlobalData.h"
#include "Submodules/QDL_MM/JSONReader.h"
#include "Submodules/QDL_MM/ScoreRules.h"
#include "Submodules/QDL_MM/ScoreUpload.h"
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UserFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"

namespace Quendle::MegaMatch {

namespace {

Engine::Store::Preferences& Preferences() { return Engine::Store::Preferences::Instance(); }
std::string CurrentUsername() { return Preferences().GetString("CurrentUsername"); }
std::string NowText() { return Engine::Clock::Current().UtcNow().ToString(); }

// The key follows the current user and the global stage, level, activity and sound, so these must
// be set before Reset or the first answer.
std::string AttemptKey() {
    return AttemptTimeKey(CurrentUsername(), GlobalData::Stage(), GlobalData::Level(), GlobalData::Activity(),
                          GlobalData::Sound());
}

void SavePreferences() {
    // A failed save is only logged; the caller goes on with the time it has.
    if (auto saved = Preferences().Save(); !saved)
        Engine::Log::Warning("The preferences could not be saved: " + saved.Error());
}

// A new attempt time, stored under the level's key.
std::string NewAttemptTime() {
    std::string now = NowText();
    Preferences().SetString(AttemptKey(), now);
    SavePreferences();
    return now;
}

}  // namespace

void Scoring::Reset(bool hard) {
    savedToDB = false;
    mistakesMade = 0;
    levelScore = LevelScore{};
    timer = Engine::Stopwatch{};
    answerOpen_ = true;
    levelFinished_ = false;
    if (hard) {
        Preferences().DeleteKey(AttemptKey());
        levelScore.attempt_datetime = NewAttemptTime();
        return;
    }
    const std::string key = AttemptKey();
    levelScore.attempt_datetime = Preferences().HasKey(key) ? Preferences().GetString(key) : NewAttemptTime();
}

void Scoring::QuestionShown() {
    timer.Restart();
    // The timer restarts even after the level's end, but the answer stays closed until Reset
    // clears the flag.
    if (!levelFinished_) answerOpen_ = true;
}

std::string Scoring::Categorize(const std::string& instruction) const {
    // The qualifier is needed: inside the class the bare name finds this one-argument member, not
    // the free function.
    return MegaMatch::Categorize(instruction, GlobalData::Stage(), GlobalData::Activity());
}

bool Scoring::NewQuestionAttempt(int question_num, int mistakes) {
    // Checked before anything changes, so a refused answer leaves the record, the timer and the
    // mistake count as they were.
    if (!answerOpen_) {
        Engine::Log::Warning(Engine::Format(levelFinished_ ? "The level has ended; the answer to question {0} is not counted"
                                                           : "Question {0} has been answered already; the answer is not counted again",
                                            question_num));
        return false;
    }
    answerOpen_ = false;

    // Stage 0 marks a record whose level fields are not filled in yet; the first accepted answer
    // fills them and later ones skip this block.
    if (levelScore.stage == 0) {
        // A level resumed half-way keeps the time of its attempt's first answer.
        const std::string key = AttemptKey();
        // Question 1 replaces the time that Reset chose, even a stored one. Resuming at question 4
        // keeps the stored time if there is one.
        levelScore.attempt_datetime =
            question_num > 1 && Preferences().HasKey(key) ? Preferences().GetString(key) : NewAttemptTime();
        levelScore.stage = GlobalData::Stage();
        levelScore.level = GlobalData::Level();
        levelScore.sound_name = GlobalData::Sound();
        levelScore.activity = GlobalData::Activity();
        auto entry = JSONReader::GetLevelEntry(
            JSONReader::LevelEntryPosition(GlobalData::Stage(), GlobalData::Activity(), GlobalData::Level()));
        // Without an entry the empty instruction matches no table row, so the category falls back
        // to "words" or "reading".
        levelScore.category = Categorize(entry ? (*entry)->instruction : std::string());
    }

    Question answered;
    answered.question_num = question_num;
    answered.mistakes_made = mistakes;
    answered.question_datetime = NowText();
    answered.question_score = QuestionScoreFor(mistakes);
    // Elapsed must be read before the Reset below clears the timer.
    timer.Stop();
    answered.time_to_answer = timer.Elapsed().ToString();
    levelScore.questions.push_back(std::move(answered));
    timer.Reset();
    mistakesMade = 0;
    return true;
}

std::optional<std::filesystem::path> Scoring::ScoreFilePath() const {
    return Container::UserFile(CurrentUsername(),
                               ScoreFileName(GlobalData::Stage(), GlobalData::Level(), GlobalData::Sound()));
}

void Scoring::SaveIntoJson(bool calcFinalAndSend) {
    Container::GlobalData::Instance().LastPlayedGame = "MM";
    // Stays 0 in uploads before the last question; StarsFor gives at least 1, so a finished level
    // never sends 0.
    int stars = 0;
    const auto gameType = GlobalData::Activity() == 2 ? Container::Models::GameTypes::MEGA_MATCH_2
                                                      : Container::Models::GameTypes::MEGA_MATCH_1;
    auto& user = Container::User::Instance();

    if (calcFinalAndSend) {
        // Set before the record is turned into JSON below, so the final file and upload carry the
        // percent.
        levelScore.game_percent = GamePercent(levelScore.questions);
        const auto thresholds = JSONReader::ScoreThresholds();
        // Only a warning: the stars are counted with what is there, so two thresholds allow at
        // most 3 stars.
        if (thresholds.size() < 3)
            Engine::Log::Warning(Engine::Format("The document gives {0} star thresholds instead of three",
                                                static_cast<int>(thresholds.size())));
        stars = StarsFor(levelScore.game_percent, thresholds);
        Container::GlobalData::Instance().MMLevelScore = stars;
        // Stage 2 keeps its game scores in a separate table, so the previous scores are chosen by
        // stage.
        Container::GameScoreTable previous = user.Stage == 2 ? Container::GameScoreTable(user.Stage2GameScoreData)
                                                             : Container::GameScoreTable(user.GameScoreData);
        Container::FileManager::Instance().UpdateGameScoreData(
            user.Username, Container::GameScoreDto(gameType, stars, user.Stage, user.CurrentLevel, previous,
                                                   levelScore.attempt_datetime));
    }

    // The payload takes the record's JSON now; the file gets the very same text.
    Container::GameScoreDto upload(gameType, stars, user.Stage, levelScore, levelScore.attempt_datetime);
    // Must be read before the upload is moved into the request on the next line.
    const std::string content = upload.LevelScore().value_or(Engine::Json::ToJson(levelScore));
    SendScore(ApiRequest(user.Username, std::move(upload), Container::RequestTypes::SET_GAME_SCORES, nullptr));
    // Means handed over, not delivered; after the last question the Reset below clears it again.
    savedToDB = true;

    // The upload is already on its way, so a failure here costs only the local file and is logged.
    if (auto path = ScoreFilePath(); !path) {
        Engine::Log::Error("Saving didn't work: the user name cannot name a folder");
    } else {
        const auto& data = Engine::Store::DataFolder::Current();
        if (auto folder = data.CreateFolder(path->parent_path()); !folder)
            Engine::Log::Error("Saving didn't work: " + folder.Error());
        else if (auto written = data.WriteAtomic(*path, content); !written)
            Engine::Log::Error("Saving didn't work: " + written.Error());
    }

    if (calcFinalAndSend) {
        // Reset comes last because it empties the record used above. It also reopens answers and
        // clears the finished flag, so both flags are set after it; the other way round, a late
        // tap would be counted in the fresh record.
        Reset(true);
        levelFinished_ = true;
        answerOpen_ = false;
    }
}

}  // namespace Quendle::MegaMatch
