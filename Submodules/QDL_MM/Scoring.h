// The score keeper of the Mega Match scene. It keeps one level record per attempt with one
// entry per correctly answered question, times each question, and after every correct answer
// writes the record to "MegaMatchScore_..." and uploads it; after the level's last question
// it also turns the record into stars, hands them to the hub and starts a fresh record.
//
// Each question shown counts one right answer: a second right answer before the next question
// is shown, and any answer between the level's last question and the next scene start, is
// refused (NewQuestionAttempt gives false), so nothing is counted twice.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Submodules/QDL_MM/LevelScore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"

namespace Quendle::MegaMatch {

class Scoring final : public Engine::Behaviour {
public:
    LevelScore levelScore;    // the attempt's record
    Engine::Stopwatch timer;  // the answer time of the current question
    int mistakesMade = 0;     // wrong answers to the current question so far
    bool savedToDB = false;   // the record has been handed to the back-end client

    // The entries; the same list is the record's `questions`.
    std::vector<Question>& questions() { return levelScore.questions; }

    // A new record: with `hard` (after a level's last question) a new attempt time; without it
    // (the scene start) the stored attempt time of the level when there is one.
    void Reset(bool hard);
    // A question is on screen: the timer restarts from zero and the question takes one answer.
    void QuestionShown();
    // A correct answer to the question with the stored number `question_num`, after
    // `mistakes` wrong ones. False (nothing recorded) when this question was answered already
    // or the level has ended.
    bool NewQuestionAttempt(int question_num, int mistakes);
    // The category of a level with this instruction, in the current stage and activity.
    std::string Categorize(const std::string& instruction) const;
    // After every correct answer: the file and the upload; after the last question
    // (`calcFinalAndSend`) first the percent and stars for the hub, and then a fresh record.
    void SaveIntoJson(bool calcFinalAndSend);

    // "MegaMatchScore_..." relative to the data folder; none when the user name cannot name a folder.
    std::optional<std::filesystem::path> ScoreFilePath() const;

private:
    bool answerOpen_ = true;
    bool levelFinished_ = false;
};

}  // namespace Quendle::MegaMatch
