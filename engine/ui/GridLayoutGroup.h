// Arranges the active children of its object in rows of equal cells, in child order, the whole
// block centred in the object's rect: the rows of buttons a screen makes at run time (one per
// sound of a level, say). Each child is sized to the cell and centred in it; inactive children
// keep their place out of the grid. The grid is laid out late in every frame, after the frame's
// Updates have added or removed children, and at once by SetLayout.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine::Ui {

class GridLayoutGroup final : public Behaviour {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    // Cells per row; 0 puts as many in a row as the rect's width holds (at least one).
    int constraintCount = 0;

    void LateUpdate() override { SetLayout(); }
    void SetLayout();
    // The cells per row the grid uses for `children` active children.
    int Columns(int children) const;
};

}  // namespace Engine::Ui
