// Records of the words document "words_stage{n}.json": each word's codes, picture and clip.
#pragma once
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Quendle::SoundManipulation {

struct JsonWord {
    int id = 0;
    std::string word;  // a first letter in upper case marks a name
    int claps = 0;
    std::string sounding;
    std::vector<std::string> word_building;  // the word's codes in order, one per sound
    std::string image_file;                  // asset key of the picture
    std::string sound_file;                  // asset key of the spoken clip
    std::string sound_type;
    bool operator==(const JsonWord&) const = default;
};
QUENDLE_JSON_RECORD(JsonWord, id, word, claps, sounding, word_building, image_file, sound_file, sound_type)

struct JsonStageWords {
    int stage = 0;
    std::vector<JsonWord> words;
};
QUENDLE_JSON_RECORD(JsonStageWords, stage, words)

}  // namespace Quendle::SoundManipulation
