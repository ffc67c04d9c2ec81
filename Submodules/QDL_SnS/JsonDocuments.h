// The two content documents of a Sounds and Symbols stage: the questions
// ("questions_stage{n}.json") and the answer keys, the stage's code vocabulary
// ("answers_stage{n}.json"). Field names are the documents' keys.
#pragma once
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Quendle::SoundsAndSymbols {

struct JsonQuestion {
    int id = 0;
    std::string question_text;             // shown only in the developer text line
    std::string question_audio;            // selects the spoken tail of the prompt
    std::vector<std::string> answer_code;  // codes that count as a correct pop, at least one
    std::string category;
};
QUENDLE_JSON_RECORD(JsonQuestion, id, question_text, question_audio, answer_code, category)

struct JsonLevelQuestions {
    int level = 0;
    std::string sound_type;  // the stage-2 sound of the entry
    std::vector<JsonQuestion> questions;
};
QUENDLE_JSON_RECORD(JsonLevelQuestions, level, sound_type, questions)

struct JsonStageQuestions {
    int stage = 0;
    std::vector<JsonLevelQuestions> levels;
};
QUENDLE_JSON_RECORD(JsonStageQuestions, stage, levels)

struct JsonAnswer {
    std::string key;        // the code; names the bubble "Bubble_" + key, so holds no "_"
    std::string character;  // the letters on the bubble
    int group = 0;          // 1..5 a vowel's colour group, above 5 a consonant
    std::string sound;      // asset key of the code's clip
    std::string type;       // vowel kind; begins the bubble picture's name
    std::string position;   // carried, not read
    std::string value;      // "rare" marks a rare sound
};
QUENDLE_JSON_RECORD(JsonAnswer, key, character, group, sound, type, position, value)

struct JsonLevelAnswers {
    int level = 0;
    std::vector<std::string> active_sounds;
};
QUENDLE_JSON_RECORD(JsonLevelAnswers, level, active_sounds)

struct JsonStageAnswers {
    int stage = 0;
    std::vector<JsonAnswer> keys;
    std::vector<JsonLevelAnswers> levels;  // carried, not read
};
QUENDLE_JSON_RECORD(JsonStageAnswers, stage, keys, levels)

}  // namespace Quendle::SoundsAndSymbols
