// A sound box under a clap bar: in coding it takes the sound's code marker, in spelling the key
// dropped on it. It knows whether it has its code and its key, and whether it is the box that
// takes the next code or key.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace Quendle::WordBuilder {

class WordImageScript;

class SoundBoxSlotScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Button> soundBox;
    bool activeSoundBox = false;   // takes the next key
    bool beenPlaced = false;       // a key was placed
    bool codePlaced = false;       // the sound's code was placed
    bool activeSoundCode = false;  // takes the next code
    bool activeAnimation = false;  // one of Zov's reactions plays through this box

    void Start() override;
    void Update() override;

    // Marks the first box of the word without a code (placingCode) or without a key as the one
    // that takes the next; none when every box has it.
    void activateNextBox(bool placingCode);
    // Makes every key of the open keyboards take drags (or not).
    static void toggleKeys(bool on);

private:
    Engine::Ref<WordImageScript> wordImageScript;
};

}  // namespace Quendle::WordBuilder
