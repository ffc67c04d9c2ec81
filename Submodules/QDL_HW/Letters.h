// The letters document (text asset "Letters"): per level, level 1 first, the capital letters
// the level traces in playing order. Field names are the document's keys.
#pragma once
#include <string>
#include <vector>

#include "engine/json/Json.h"

struct Levels {
    int level = 0;                     // the level's number; not consulted (level n is the n-th entry)
    std::vector<std::string> letters;  // each one capital letter "A" to "Z"
};
QUENDLE_JSON_RECORD(Levels, level, letters)

struct Letters {
    std::vector<Levels> levels;
};
QUENDLE_JSON_RECORD(Letters, levels)
