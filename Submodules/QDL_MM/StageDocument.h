// Records of the Mega Match document "stage{n}_act{m}.json": the star thresholds and, per
// level (taken by position), its questions or, in stage 2, its question sets per sound.
// A list the document leaves out is read as none.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/json/Json.h"

namespace Quendle::MegaMatch {

struct JSONScoreThreshold {
    double threshold = 0;  // a fraction of full marks
};
QUENDLE_JSON_RECORD(JSONScoreThreshold, threshold)

struct JSONAnswer {
    int answer = 0;     // carried; the game uses the answer's position
    std::string value;  // asset key of the answer's picture, or the answer's word
    bool correct = false;
};
QUENDLE_JSON_RECORD(JSONAnswer, answer, value, correct)

struct JSONQuestion {
    int question = 0;           // 1-based number within its set
    std::string question_text;  // the sentence of a text question; empty for a picture question
    std::string image;          // picture of a picture question
    std::string audio;          // spoken word of a picture question
    std::vector<JSONAnswer> answers;
};
QUENDLE_JSON_RECORD(JSONQuestion, question, question_text, image, audio, answers)

struct JSONSoundStage2 {
    std::string sound;
    std::optional<std::vector<JSONQuestion>> questions;
};
QUENDLE_JSON_RECORD(JSONSoundStage2, sound, questions)

struct JSONLevel {
    int level = 0;             // carried; a level's entry is found by its position
    std::string answer_type;   // "image": picture answers; anything else: words
    std::string instruction;   // spoken instruction key and the source of the record's category
    std::optional<std::vector<JSONQuestion>> questions;
    std::optional<std::vector<JSONSoundStage2>> sounds;

    // The level's sound sets when the document gives them, else its questions, else none.
    using Data = std::variant<std::monostate, const std::vector<JSONSoundStage2>*, const std::vector<JSONQuestion>*>;
    Data GetData() const {
        if (sounds) return &*sounds;
        if (questions) return &*questions;
        return std::monostate{};
    }
};
QUENDLE_JSON_RECORD(JSONLevel, level, answer_type, instruction, questions, sounds)

struct JSONStage {
    int stage = 0;
    int activity = 0;
    std::string game_subname;
    std::vector<JSONScoreThreshold> score_thresholds;  // the first three count
    std::vector<JSONLevel> levels;
};
QUENDLE_JSON_RECORD(JSONStage, stage, activity, game_subname, score_thresholds, levels)

}  // namespace Quendle::MegaMatch
