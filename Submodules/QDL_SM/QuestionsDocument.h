// Records of the questions document "questions_stage{n}.json": per level (and, in stage 2, per
// sound) the word chain in play order and the codes each reel offers.
#pragma once
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Quendle::SoundManipulation {

// One word of a chain.
struct JsonQuestion {
    int id = 0;
    std::string word;                     // key into the words document of `stage`
    int stage = 0;                        // the stage whose words document holds the word
    std::vector<int> empty_columns;       // reel positions that show an empty cell for this word
    std::vector<std::string> categories;  // error categories of changing the previous word into this one
    bool operator==(const JsonQuestion&) const = default;
};
QUENDLE_JSON_RECORD(JsonQuestion, id, word, stage, empty_columns, categories)

// The codes one reel offers.
struct JsonSoundCodes {
    std::vector<std::string> slot_codes;
    bool operator==(const JsonSoundCodes&) const = default;
};
QUENDLE_JSON_RECORD(JsonSoundCodes, slot_codes)

struct JsonLevelQuestions {
    int level = 0;
    std::string sound_type;                   // the stage-2 sound this entry belongs to
    std::vector<JsonQuestion> questions;      // the chain
    std::vector<JsonSoundCodes> slot_options; // one per reel, left to right
};
QUENDLE_JSON_RECORD(JsonLevelQuestions, level, sound_type, questions, slot_options)

struct JsonStageQuestions {
    int stage = 0;
    std::vector<JsonLevelQuestions> levels;
};
QUENDLE_JSON_RECORD(JsonStageQuestions, stage, levels)

}  // namespace Quendle::SoundManipulation
