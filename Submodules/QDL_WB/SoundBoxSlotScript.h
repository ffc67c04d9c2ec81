// A sound box under a clap bar: in coding it takes the sound's code marker, in spelling the key
// dropped on it. It knows whether it has its code and its key, and whether it is the box that
// takes the next code or key.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace Quendle::WordBuilder {

class WordImageScript;
class ScoringScript;

class SoundBoxSlotScript final : public Engine::Behaviour, public Engine::Ui::IDropHandler {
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
    // Makes every key and tab of the open keyboards take presses and drags (or not); locking
    // also closes an open pop-up and its spelling copy.
    static void toggleKeys(bool on);

    // The spelling check of a key dropped here.
    void OnDrop(Engine::PointerEventData& data) override;
    // One of Zov's reactions (folder and file; the one-name form uses the name twice), with the
    // keys locked and the word's stopwatches standing still while it plays.
    Engine::Routine playAnimations(std::string path1, std::string path2);
    // Loads the box picture for a key's label onto the box.
    void setSoundBoxSprite(Engine::Ui::Button* box, const std::string& spriteName, const std::string& boxText);

    std::vector<std::string> key_info;

    // Zov's reaction to a wrong key: dropped name parts, and the expected key's vowel type t,
    // column g, position p, value v and consonant group c (as the queries answer them); the
    // dropped vowel's type, position and value (empty for a consonant). Empty for none.
    struct Expected {
        std::string type;
        int vowelGroup = -1;
        std::string position, value;
        int consonantGroup = -1;
    };
    struct Dropped {
        std::string kind;
        int group = 0;
        std::string type, position, value;
    };
    static std::pair<std::string, std::string> Reaction(const Dropped& dropped, const Expected& expected);

private:
    Engine::Ref<WordImageScript> wordImageScript;
    Engine::Ref<ScoringScript> scoring;
    Engine::Ref<Engine::Ui::Image> image_;  // the box's own picture, looked up once
};

}  // namespace Quendle::WordBuilder
