// The score keeper of a Sounds and Symbols level: one LevelScore per attempt with an entry per
// answered question, the answer-time stopwatch, and at the level's end the stars handed to
// the hub, the upload and the attempt's score file.
#pragma once
#include <string>
#include <vector>

#include "Submodules/QDL_SnS/LevelScore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"

namespace Quendle::Container {
class User;
}

namespace Quendle::SoundsAndSymbols {

class SaveScoreScript final : public Engine::Behaviour {
public:
    LevelScore levelScore;
    QuestionScore questionScore;  // the question being asked; filed when it is answered
    bool savedToDB = false;       // the level's result has been handed to the hub
    std::vector<std::string> incorrectBubbles;  // every wrong pop of the question (developer line)
    Engine::Stopwatch bubblePoppedTimer;        // driven by the scene controller
    Engine::TimeSpan bubblePoppedFinalTime;
    Engine::Ref<Container::User> user;

    void Start() override;

    void InitializeScore();
    std::string GetAttemptDatetime();
    void InitializeQuestion(const JsonQuestion& curQuestion);
    void SoundPlayed(const std::string& bubbleCode);
    void ScreenFilled() { ++levelScore.times_screen_filled; }
    void InstructionPlayed() { ++levelScore.times_instruction_played; }
    void HelpPlayed() { ++levelScore.times_help_played; }
    void IncorrectBubble(const std::string& bubbleCode);
    void QuestionAnswered(Engine::TimeSpan time);
    // Sets game_percent and returns the stars, 1 to 4.
    int calcGameScore();
    // Stars to the hub's store, the upload, then the score file.
    void SaveIntoJson();

    // The last score file written or tried, relative to the data folder.
    const std::string& ScoreFilePath() const { return scoreFile_; }

private:
    Container::User& CurrentUser();
    std::string scoreFile_;
};

}  // namespace Quendle::SoundsAndSymbols
