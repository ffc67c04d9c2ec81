// The word document of a stage ("stage{n}.json"): its levels, each with its words in play
// order. Field names are the document's keys.
#pragma once
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Quendle::WordBuilder {

struct JsonWord {
    int id = 0;                              // position in word_list
    std::string word;
    int claps = 0;
    std::string sounding;                    // one digit group per clap, groups split by ","
    std::vector<std::string> word_building;  // expected key per sound
    std::string image_file;
    std::string sound_file;
    std::string sound_type;
    std::vector<std::string> categories;     // spelling category per sound

    // The sound codes of the word in order: the digits of sounding without the commas.
    std::string SoundCodes() const;
};
QUENDLE_JSON_RECORD(JsonWord, id, word, claps, sounding, word_building, image_file, sound_file, sound_type,
                    categories)

struct JsonLevel {
    int level = 0;
    std::vector<JsonWord> word_list;
    std::vector<std::string> active_keys;
};
QUENDLE_JSON_RECORD(JsonLevel, level, word_list, active_keys)

struct JsonLevels {
    int stage = 0;
    std::vector<JsonLevel> levels;
};
QUENDLE_JSON_RECORD(JsonLevels, stage, levels)

}  // namespace Quendle::WordBuilder
