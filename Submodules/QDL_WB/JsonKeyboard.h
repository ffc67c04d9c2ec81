// The keyboard document of a stage ("keyboard_stage{n}.json"): every vowel and consonant key
// with its label, group, sound clip and spelling properties.
#pragma once
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Quendle::WordBuilder {

struct JsonKey {
    std::string key;        // identity; travels inside object names split at "_", so has none
    std::string character;  // label; a split spelling is "x_y"
    int group = 0;          // 1..5 vowel column, 6 and above consonant group
    std::string sound;
    std::string type;       // vowels: "short", "long", "extra"
    std::string position;   // vowels: "middle", "word", "end"
    std::string value;      // vowels: "common", "rare"
};
QUENDLE_JSON_RECORD(JsonKey, key, character, group, sound, type, position, value)

struct JsonKeyboard {
    int stage = 0;
    std::vector<JsonKey> vowels;
    std::vector<JsonKey> consonants;
};
QUENDLE_JSON_RECORD(JsonKeyboard, stage, vowels, consonants)

}  // namespace Quendle::WordBuilder
