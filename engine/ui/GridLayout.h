// A grid layout: places the object's active children in rows of equal cells from its top left
// (left to right, then downwards), each child's rect the cell size; with fitContentHeight the
// object's own height becomes that of its rows, so a scroll view can show them all.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine::Ui {

class GridLayoutGroup final : public Behaviour {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    float padding = 0;         // around all the cells
    int constraintCount = 0;   // columns; 0: as many as fit the width
    bool fitContentHeight = false;

    // Lays the children out now; also runs late in every frame.
    void Arrange();
    void LateUpdate() override { Arrange(); }
    int columns() const;
};

}  // namespace Engine::Ui
