/*
 * Arranges the row in two passes: the first adds up the scaled widths and gaps, the second walks a
 * left edge from minus half that total. Sizes are read from the children and never changed.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine::Ui {

void HorizontalLayoutGroup::Arrange() {
    std::vector<Transform*> row;
    for (GameObject* child : gameObject().children())
        if (child->activeSelf() && !child->IsMarkedForDestroy()) row.push_back(&child->transform());
    if (row.empty()) return;
    auto width = [](const Transform& t) { return t.sizeDelta.x * std::abs(t.localScale().x); };
    auto height = [](const Transform& t) { return t.sizeDelta.y * std::abs(t.localScale().y); };
    float total = spacing * static_cast<float>(row.size() - 1);
    for (auto* t : row) total += width(*t);
    float left = -total / 2;
    for (auto* t : row) {
        float w = width(*t), h = height(*t);
        Vector3 p = t->localPosition();
        // Widths 100 and 50 with spacing 10 total 160: the left edges are -80 and 30, and middle
        // pivots land at -30 and 55.
        t->SetLocalPosition({left + w * t->pivot.x, h * (t->pivot.y - 0.5f), p.z});
        left += w + spacing;
    }
}

}  // namespace Engine::Ui
