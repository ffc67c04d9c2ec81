// Checks of the Word Builder documents. The level checks guard what the game indexes by
// (word positions, sound counts, the box of a split spelling's end); a level that fails them is
// not played. The content checks
// add the rules the level flow and the keyboards rely on, for the content tools and tests.
#pragma once
#include <string>
#include <vector>

#include "Submodules/QDL_WB/JsonKeyboard.h"
#include "Submodules/QDL_WB/JsonLevels.h"

namespace Quendle::WordBuilder {

// Each problem is one line naming the level and word. Besides the indexing rules, the limits the
// stage's scenes offer: claps within the clap buttons (1 on stage 1, 2 on stage 2, 5 on stages 3
// and 4), sounds within the sound-block buttons (3 a clap on stage 1, else 5) and the boxes of a
// row (6), only the Short code on stage 1. With the stage's keyboard: a code 3 on exactly the split
// spellings (the keys whose label is "x_y"), every expected key active, and per consonant group
// the active spellings before the inactive ones and at most four shown (the expansion pop-ups
// hold two to four), as the keyboard fill names its keys.
std::vector<std::string> CheckLevel(const JsonLevel& level, int stage, const JsonKeyboard* keyboard = nullptr);

// The level rules above plus: every level of the stage present once (levelCount levels),
// the level sizes the level end assumes (12 words a level on stage 1, 12 consecutive words
// per sound on stage 2, 20 on stages 3 and 4), every expected and active key in the keyboard, keys without "_", the 14
// spelling categories only, and on stage 2 only the level's own sounds (soundsOfLevel, index
// level - 1).
struct ContentCheckOptions {
    int stage = 1;
    std::vector<int> levels;                            // the levels that must be present
    std::vector<std::vector<std::string>> soundsOfLevel;  // stage 2: the hub's sound lists
};
std::vector<std::string> CheckWordDocument(const JsonLevels& document, const JsonKeyboard& keyboard,
                                           const ContentCheckOptions& options);
std::vector<std::string> CheckKeyboardDocument(const JsonKeyboard& keyboard);

// The fourteen spelling categories a level's score counts.
const std::vector<std::string>& SpellingCategories();

}  // namespace Quendle::WordBuilder
