// Stand-ins for the activities that follow clapping (sound counting, sound coding, spelling):
// each shows one button that does its phase's work, so that a word can be played to its end
// and its finish, save and next word seen.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Quendle::WordBuilder {

// Counting: lays out every clap's row of sound boxes, then hands over to coding.
class CountingStandIn final : public Engine::Behaviour {
public:
    void Done();
    // Builds the rows "SoundBoxes_{n}(Clone)" with "SoundBox_1".."SoundBox_n" under the bars
    // (a split spelling's end box named "SoundBox_{k}_SmileEnd").
    static void BuildRows();
};

// Coding: marks every box coded, then hands over to spelling.
class CodingStandIn final : public Engine::Behaviour {
public:
    void Done();
};

// Spelling: each press puts the expected key's label in the next box.
class SpellingStandIn final : public Engine::Behaviour {
public:
    void PlaceNext();
};

}  // namespace Quendle::WordBuilder
