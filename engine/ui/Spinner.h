// A busy indicator: turns its object about z at a steady speed on unscaled time, so it goes
// on turning while the game's time stands still. Purely for the eye: nothing reads its angle.
#pragma once
#include "engine/core/Behaviour.h"

namespace Engine::Ui {

class Spinner final : public Behaviour {
public:
    float degreesPerSecond = -270;  // clockwise
    void Update() override;
};

}  // namespace Engine::Ui
