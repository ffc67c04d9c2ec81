// A sound box under a clap bar: whether a key has been placed in it (spelling) and whether its
// sound has been coded (coding), which the word's progress reads; and whether it is the box
// that takes the next key.
#pragma once
#include "engine/core/Behaviour.h"

namespace Quendle::WordBuilder {

class SoundBoxSlotScript final : public Engine::Behaviour {
public:
    bool beenPlaced = false;      // a key was placed
    bool codePlaced = false;      // a code was placed
    bool activeSoundBox = false;  // the box that takes the next key

    // Marks this box as the one that takes the next key (or not).
    void activateNextBox(bool value) { activeSoundBox = value; }
    // Makes every key of the open keyboards take drags (or not).
    static void toggleKeys(bool on);
};

}  // namespace Quendle::WordBuilder
