// Records of the sounds document "sounds_stage{n}.json": the code vocabulary of a stage and
// the sounds each level may add to the reels as distractors.
#pragma once
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Quendle::SoundManipulation {

// One sound code. Only `key` and `character` are read; the other fields are carried.
struct JsonSound {
    std::string key = "empty";
    std::string character;
    int group = -1;
    std::string sound;
    std::string type;
    std::string position;
    std::string value;

    // The record a lookup of a code missing from the vocabulary yields.
    JsonSound() = default;
    JsonSound(std::string key, std::string character, int group, std::string sound, std::string type,
              std::string position, std::string value)
        : key(std::move(key)), character(std::move(character)), group(group), sound(std::move(sound)),
          type(std::move(type)), position(std::move(position)), value(std::move(value)) {}
    bool operator==(const JsonSound&) const = default;
};
QUENDLE_JSON_RECORD(JsonSound, key, character, group, sound, type, position, value)

// The active sounds of one level; an entry with level 0 in the first place serves every level.
struct JsonLevelSounds {
    int level = 0;
    std::vector<std::string> active_sounds;
};
QUENDLE_JSON_RECORD(JsonLevelSounds, level, active_sounds)

struct JsonStageSounds {
    int stage = 0;
    std::vector<JsonSound> keys;
    std::vector<JsonLevelSounds> levels;
};
QUENDLE_JSON_RECORD(JsonStageSounds, stage, keys, levels)

}  // namespace Quendle::SoundManipulation
