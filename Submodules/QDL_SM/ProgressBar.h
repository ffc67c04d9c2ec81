// The game's star progress bar: a left cap, a fill that grows along x with the turns completed,
// a star at its end (full once every turn is done) and a label "{done} of {turns}". The
// settings record is shared by the bar's parts; the container scales the bar on narrow
// screens and is what the play finds in the scene.
#pragma once
#include <memory>

#include "Submodules/QDL_MM/shared/ProgressBarSO.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Quendle::SoundManipulation {

// Turns completed (`Current`) of the level's turns (`Max`): the count the games share.
using ProgressBarSO = Shared::ProgressBarSO;

class ProgressBar final : public Engine::Behaviour {
public:
    std::shared_ptr<ProgressBarSO> _ProgressBarSettings = std::make_shared<ProgressBarSO>();
    Engine::Ref<Engine::GameObject> _ProgressBarStart;
    Engine::Ref<Engine::GameObject> _ProgressBarFull;
    Engine::Ref<Engine::GameObject> _EmptyStar;
    Engine::Ref<Engine::GameObject> _FullStar;
    Engine::Ref<Engine::GameObject> _Text;

    ProgressBarSO& progressBarSettings() { return *_ProgressBarSettings; }

    void Awake() override;

    void init(int max);
    // Shows the settings: the cap and the fill once a turn is done, the fill's length, the star
    // and the label.
    void UpdateSprite();
    void increment(int amount = 1);
    void decrement(int amount = 1);
};

class ProgressBarContainer final : public Engine::Behaviour {
public:
    Engine::Ref<ProgressBar> progressBar;

    // A chain of `numWords` words has numWords - 1 turns; `numCompletedLevels` of them are done.
    void initialize(int numWords, int numCompletedLevels);
    // On a screen narrower than the bar's layout, the bar shrinks to fit.
    void scale();
    void show();
    void hide();
    // One more turn done.
    void wordComplete();
};

// Half the camera's view width in world units (its half-height x screen width / height), what
// the play compares with a width to decide whether to shrink.
float CameraHalfWidth();

}  // namespace Quendle::SoundManipulation
