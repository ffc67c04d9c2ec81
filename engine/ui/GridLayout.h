// A grid layout: places the object's active children in rows of equal cells (left to right,
// then downwards, in child order), each child's rect the cell size. By default the rows start
// at the top left, and with fitContentHeight the object's own height becomes that of its rows,
// so a scroll view can show them all. Centred, the block of rows stands in the middle of the
// rect, a short last row centred under the full ones: the rows of buttons a screen makes at
// run time (one per sound of a level, say). Inactive children keep their place out of the grid.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine::Ui {

class GridLayoutGroup final : public Behaviour {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    float padding = 0;         // around all the cells
    int constraintCount = 0;   // columns; 0: as many as fit the width (at least one)
    bool fitContentHeight = false;
    bool centred = false;

    // Lays the children out now; also runs late in every frame, after the frame's Updates have
    // added or removed children.
    void Arrange();
    void LateUpdate() override { Arrange(); }
    int columns() const;
    // The cells in a row of `children` active children: centred, a row holds no empty cells.
    int columns(int children) const;

private:
    void ArrangeCentred(int placed);
};

}  // namespace Engine::Ui
