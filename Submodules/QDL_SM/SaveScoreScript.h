// The game's score keeper, a component of the play scene. It keeps one attempt record per
// attempt at a level, times each turn, records the mistakes the answer check reports, scores
// each turn 0 to 2 and the level 1 to 4 stars, writes the record to the attempt file and
// uploads it after every correct turn, and on the last turn hands the stars to the hub. A
// level left half-way and entered again at a later turn goes on appending to the same file.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Submodules/QDL_SM/LevelScore.h"
#include "Submodules/QDL_SM/QuestionsDocument.h"
#include "_PROJECT/User.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"

namespace Quendle::SoundManipulation {

class SaveScoreScript final : public Engine::Behaviour {
public:
    LevelScore levelScore;          // the attempt record
    QuestionScore questionScore;    // the current turn's entry
    std::string attempt_datetime;   // the attempt's time, default date-time text
    bool savedToDB = false;         // the last save has been started (read and cleared by the turn flow)
    Engine::Stopwatch questionTimer;
    Engine::TimeSpan questionTimeFinal;  // time of the last answered turn
    Engine::Ref<Container::User> user;   // taken when the component starts

    void Start() override;

    // Scene start: the attempt time, the record (new, or the stored one of a resumed
    // attempt), the category profile and a stopped stopwatch.
    void InitializeScore();
    // A resumed level (stored attempt time and a turn index other than 0) keeps the stored
    // time; anything else starts a new attempt now and stores its time.
    void GetAttemptDatetime();
    // A new pair: a fresh entry for the turn with one empty list of wrong codes per reel.
    void InitializeQuestion(int question_id, int tickerNum);
    void SetVowelSlots(bool s2, bool s3, bool s4);
    void StartTimer();
    void StartingWordPlayed();
    void AnswerWordPlayed();
    void TutorialPlayed();

    // A reel that had to stay was changed (slotNum from 0).
    void IncorrectSlotSelected(const std::string& sound, int slotNum, const JsonQuestion& curQuestion);
    // A wrong sound on a reel that had to change; errorCodeNum is the position's rank among the
    // changed positions, which picks its category from the answer's categories.
    void IncorrectSoundSelected(const std::string& sound, int slotNum, const JsonQuestion& curQuestion,
                                int errorCodeNum);
    // The number of wrong codes over all reels.
    static int CalculateLetterMistakeScore(const std::vector<CodesSelected>& codes);
    // The correct answer: the turn's time, score and time stamp.
    void QuestionAnswered();
    // After every correct turn: appends the turn, uploads the record and writes the attempt
    // file; on the level's last turn (`calcFinalAndSend`) also the stars to the hub. A turn
    // is saved once: a second save of the same turn changes nothing.
    void SaveIntoJson(bool calcFinalAndSend);
    // Sets game_percent and gives the stars, 1 to 4.
    int calcGameScore();

    // The attempt file, relative to the data folder; none when the user name cannot name a folder.
    std::optional<std::filesystem::path> AttemptFilePath() const;

private:
    Container::User& TheUser();
    void RecordMistakeCode(std::string category, const JsonQuestion& curQuestion);

    bool turnSaved_ = false;
};

}  // namespace Quendle::SoundManipulation
