/*
 * Places the object's children that are active and not marked for destruction, by index: the row
 * is index / perRow and the column index % perRow. It runs again in every LateUpdate and rewrites
 * each placed child's size and position, so values set on them by other code last only until the
 * next pass. Both modes take their row length from columns(). The centred mode leaves the object's
 * height alone and feels padding only through columns().
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine::Ui {

int GridLayoutGroup::columns() const {
    if (constraintCount > 0) return constraintCount;
    // n cells need n - 1 gaps, so one spacing is added to the room before dividing. With width
    // 320, cells of 100, spacing 10 and no padding, 330 / 110 gives three columns, where 320 / 110
    // would give two.
    const float room = transform().sizeDelta.x - 2 * padding + spacing.x;
    const float step = cellSize.x + spacing.x;
    // At least one column, even in a rect too narrow for a cell, because callers divide by the
    // result.
    return step > 0 ? std::max(1, static_cast<int>(std::floor(room / step))) : 1;
}

int GridLayoutGroup::columns(int children) const {
    if (children <= 0) return 1;
    return centred ? std::min(columns(), children) : columns();
}

void GridLayoutGroup::Arrange() {
    Transform& grid = transform();
    int placed = 0;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf() || child->IsMarkedForDestroy()) continue;
        ++placed;
    }
    if (centred) {
        ArrangeCentred(placed);
        return;
    }
    const int perRow = columns();
    // Rounds up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows, and no children give 0.
    const int rows = (placed + perRow - 1) / perRow;
    // The height must be written before top is worked out below, as top is measured from it.
    if (fitContentHeight)
        grid.sizeDelta.y = rows > 0 ? 2 * padding + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y
                                    : 2 * padding;
    const float left = -grid.sizeDelta.x * grid.pivot.x + padding;
    const float top = grid.sizeDelta.y * (1 - grid.pivot.y) - padding;
    int index = 0;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf() || child->IsMarkedForDestroy()) continue;
        const int column = index % perRow, row = index / perRow;
        Transform& cell = child->transform();
        cell.sizeDelta = cellSize;
        // The offsets below add half a cell, which holds only for a pivot in the middle, so the
        // child's own pivot is overwritten.
        cell.pivot = {0.5f, 0.5f};
        cell.SetLocalPosition({left + static_cast<float>(column) * (cellSize.x + spacing.x) + cellSize.x / 2,
                               top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y / 2, 0});
        ++index;
    }
}

// `placed` must be the number of children that pass the filter below, since the loop uses it to
// index cells.
void GridLayoutGroup::ArrangeCentred(int placed) {
    if (placed == 0) return;
    std::vector<GameObject*> cells;
    for (GameObject* child : gameObject().children())
        if (child->activeSelf() && !child->IsMarkedForDestroy()) cells.push_back(child);
    const int perRow = columns(placed);
    const int rows = (placed + perRow - 1) / perRow;
    const Transform& rect = transform();
    // The rect's centre, relative to its pivot.
    const Vector2 centre{(0.5f - rect.pivot.x) * rect.sizeDelta.x, (0.5f - rect.pivot.y) * rect.sizeDelta.y};
    const float blockHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    for (int i = 0; i < placed; ++i) {
        const int row = i / perRow, column = i % perRow;
        // With 5 children in rows of 3, the last row holds 5 - 3 = 2.
        const int inRow = row == rows - 1 ? placed - row * perRow : perRow;
        const float rowWidth = static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
        Transform& cell = cells[static_cast<std::size_t>(i)]->transform();
        cell.sizeDelta = cellSize;
        // Unlike the uncentred layout, this works with the child's own pivot and keeps its z.
        const float x = centre.x - rowWidth / 2 + cellSize.x * (static_cast<float>(column) + cell.pivot.x) +
                        spacing.x * static_cast<float>(column);
        const float y = centre.y + blockHeight / 2 - cellSize.y * (static_cast<float>(row) + 1 - cell.pivot.y) -
                        spacing.y * static_cast<float>(row);
        cell.SetLocalPosition({x, y, cell.localPosition().z});
    }
}

}  // namespace Engine::Ui
