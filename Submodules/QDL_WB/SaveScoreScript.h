// The saver of a word scene: turns the finished word into its WordScore, adds it to the level
// record of the attempt, writes the record to the attempt's score file, uploads it, and on
// the level's last word computes the stars and hands them to the hub.
#pragma once
#include <string>
#include <vector>

#include "Submodules/QDL_WB/LevelScore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"

namespace Quendle::Container {
class User;
}

namespace Quendle::WordBuilder {

class SaveScoreScript final : public Engine::Behaviour {
public:
    LevelScore levelScore;  // the record of the current attempt
    WordScore wordScore;    // the record of the word being saved
    std::string attempt_datetime;
    bool savedToDB = false;  // the current word's upload has been started
    Engine::Ref<Container::User> user;

    void Start() override;

    // Takes the attempt (continuing its file when the attempt goes on) and starts the word's
    // record. False, with an error line, when there is no current word.
    bool InitializeScore();
    std::string GetAttemptDatetime();
    // Sets game_percent and returns the stars, 1 to 4.
    int calcLevelScore();
    void AttemptMade();
    void calcWordScore() { wordScore.calcWordScore(); }

    void OverallTime(const Engine::Stopwatch& timer);
    void ClapTime(const Engine::Stopwatch& timer);
    void SoundOptionsTime(const Engine::Stopwatch& timer);
    void OverallSoundCodeTime(const Engine::Stopwatch& timer);
    void WordBuildingTime(const Engine::Stopwatch& timer);
    void PerSoundCodeTime(const std::vector<Engine::Stopwatch>& timers);
    void PerKeyTime(const std::vector<Engine::Stopwatch>& timers);
    void CalcClapScore(int mistakes);
    void CalcSoundOptionsMistakes(const std::vector<int>& mistakes);
    void CalcSoundCodeMistakes(const std::vector<int>& mistakes);
    void CalcSpellingMistakes(const std::vector<int>& mistakes);
    void NumSymbolsClicked(int num) { wordScore.num_symbols_clicked = num; }
    void NumHelpClicked(int num) { wordScore.num_help_clicked = num; }

    // Adds the word to the record, the stars on the last word, the upload and the file.
    Engine::Routine SaveIntoJson(bool finalWordComplete);

    // The score file of the attempt, relative to the data folder; none when the user name
    // cannot name a folder.
    std::string ScoreFilePath() const { return scoreFile_; }

private:
    Container::User& CurrentUser();
    bool WriteScoreFile(const std::string& json);

    std::string scoreFile_;
};

}  // namespace Quendle::WordBuilder
