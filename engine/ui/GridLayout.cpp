#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine::Ui {

int GridLayoutGroup::columns() const {
    if (constraintCount > 0) return constraintCount;
    const float room = transform().sizeDelta.x - 2 * padding + spacing.x;
    const float step = cellSize.x + spacing.x;
    return step > 0 ? std::max(1, static_cast<int>(std::floor(room / step))) : 1;
}

void GridLayoutGroup::Arrange() {
    Transform& grid = transform();
    const int perRow = columns();
    int placed = 0;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf() || child->IsMarkedForDestroy()) continue;
        ++placed;
    }
    const int rows = (placed + perRow - 1) / perRow;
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
        cell.pivot = {0.5f, 0.5f};
        cell.SetLocalPosition({left + static_cast<float>(column) * (cellSize.x + spacing.x) + cellSize.x / 2,
                               top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y / 2, 0});
        ++index;
    }
}

}  // namespace Engine::Ui
