// Lays the active children of its object out in a row, left to right in sibling order: each
// takes its rect's width times its local scale, `spacing` apart, the row centred on the
// object's own position and each child centred vertically on it. Children keep their z. The
// row is arranged in each frame's LateUpdate, so children made during a frame are in place
// before it is drawn, and at once by Arrange().
#pragma once
#include "engine/core/Behaviour.h"

namespace Engine::Ui {

class HorizontalLayoutGroup final : public Behaviour {
public:
    float spacing = 0;  // local units

    void Arrange();
    void LateUpdate() override { Arrange(); }
};

}  // namespace Engine::Ui
