/*
 * Gathers the children that are active and not marked for destruction, takes the row length from
 * Columns and sets each child's size and position from its index. Nothing is remembered between
 * passes, so children that come, go or change state are picked up by the next one.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine::Ui {

int GridLayoutGroup::Columns(int children) const {
    if (children <= 0) return 1;
    // Capped at the child count so that a lone, partly filled row is measured by the cells it has.
    if (constraintCount > 0) return std::min(constraintCount, children);
    const float width = transform().sizeDelta.x;
    const float step = cellSize.x + spacing.x;
    // One spacing is added because the last cell needs no gap after it: width 210, cells of 100
    // and spacing 10 give 220 / 110 = 2. A step of zero or less puts all children in one row.
    int fit = step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step)) : children;
    return std::clamp(fit, 1, children);
}

void GridLayoutGroup::SetLayout() {
    std::vector<GameObject*> cells;
    for (auto* child : gameObject().children())
        if (child->activeSelf() && !child->IsMarkedForDestroy()) cells.push_back(child);
    if (cells.empty()) return;
    const int count = static_cast<int>(cells.size());
    const int columns = Columns(count);
    const int rows = (count + columns - 1) / columns;
    const Transform& rect = transform();
    // The rect's centre, relative to its pivot.
    const Vector2 centre{(0.5f - rect.pivot.x) * rect.sizeDelta.x, (0.5f - rect.pivot.y) * rect.sizeDelta.y};
    const float blockHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // A short last row is centred under the full ones.
        const int inRow = row == rows - 1 ? count - row * columns : columns;
        const float rowWidth = static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
        const int column = i % columns;
        Transform& cell = cells[static_cast<std::size_t>(i)]->transform();
        cell.sizeDelta = cellSize;
        const float x = centre.x - rowWidth / 2 + cellSize.x * (static_cast<float>(column) + cell.pivot.x) +
                        spacing.x * static_cast<float>(column);
        // Row 0 hangs from the top edge of the block; with a pivot of 0.5 the child's position is
        // half a cell below that edge.
        const float y = centre.y + blockHeight / 2 - cellSize.y * (static_cast<float>(row) + 1 - cell.pivot.y) -
                        spacing.y * static_cast<float>(row);
        cell.SetLocalPosition({x, y, cell.localPosition().z});
    }
}

}  // namespace Engine::Ui
