// The level record of one Mega Match attempt: written as "MegaMatchScore_..." after every
// correct answer and sent as the `details` of the game-score upload (a wire format as well).
#pragma once
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Quendle::MegaMatch {

// One correctly answered question.
struct Question {
    int question_num = 0;   // the stored question number at the correct answer
    int question_score = 0; // 2 minus the wrong answers, clamped to 0..2
    std::string question_datetime;
    int mistakes_made = 0;
    std::string time_to_answer;  // the time span's default text, "[d.]hh:mm:ss[.fffffff]"
    bool operator==(const Question&) const = default;
};
QUENDLE_JSON_RECORD(Question, question_num, question_score, question_datetime, mistakes_made, time_to_answer)

struct LevelScore {
    int stage = 0;  // 0 until the record's first answer
    int level = 0;
    std::string sound_name;
    int activity = 0;
    std::string attempt_datetime;
    double game_percent = 0;  // set after the level's last question
    int score = 0;            // always 0
    std::string category;
    std::vector<Question> questions;
    bool operator==(const LevelScore&) const = default;
};
QUENDLE_JSON_RECORD(LevelScore, stage, level, sound_name, activity, attempt_datetime, game_percent, score, category,
                    questions)

}  // namespace Quendle::MegaMatch
