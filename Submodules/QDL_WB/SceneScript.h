// The frame of a word scene: the level's background, the home and help buttons, and the index
// of the word being played as the store holds it when the scene starts.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quendle::WordBuilder {

class ScoringScript;
class WordImageScript;

class SceneScript final : public Engine::Behaviour {
public:
    int currentWord = 0;
    Engine::Ref<ScoringScript> scoring;
    Engine::Ref<WordImageScript> wordImageScript;
    Engine::Ref<Engine::Ui::Button> home, tutorial;
    Engine::Ref<Engine::GameObject> progressBarContainer, zovBottom;
    Engine::Ref<Engine::Ui::Image> backgroundPanel, wordImage;
    bool playTutorial = false;

    void Start() override;
    void HomeOnClick();
    void HelpOnClick();
    void replayTutorial();

    // Leaves the word scene for the game menu (in the hub) or the level picker (alone).
    static void ReturnToMenu();

private:
    Engine::Routine PlayTutorial();
};

}  // namespace Quendle::WordBuilder
