// The stage picker of a game alone whose screen shows the stage's number between two arrows
// (Sounds and Symbols, Sound Manipulation): it starts at stage 1, steps within 1 to numStages,
// shows the small-screen warning once, and on the picture's press writes the stage into the
// signed-in user record (alone, the learner plays the stage she picks, and the game's screens
// read it from there) before the game's own step. Each game's StageSelectorScript derives from
// it and adds what its game does with the stage.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine::Ui {
class Button;
}

namespace Quendle::Container::MenuParts {

class NumberedStagePicker : public Engine::Behaviour {
public:
    int stage = 1;
    int numStages = 4;
    Engine::Ref<Engine::GameObject> left, right, stageImage;  // set in the scene
    Engine::Ref<Engine::GameObject> StageText;
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3;

    void Start() override;
    void Update() override;
    void LeftOnClick();
    void RightOnClick();
    void StageImageOnClick();
    void destroyDialog();
    // The screen's diagonal in inches, logged as "Getting device inches: {0}".
    static float DeviceDiagonalSizeInInches();

protected:
    // The game's count of stages, and its step once the stage is picked.
    virtual int StageCount() const = 0;
    virtual void StagePicked() = 0;
    // Whether the preferences are saved as soon as the warning has been shown.
    virtual bool SavesWarningAtOnce() const { return false; }
};

}  // namespace Quendle::Container::MenuParts
