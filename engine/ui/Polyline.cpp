/*
 * Converts a line's local points and stroke width to world units using the object's transform.
 */
#include "engine/ui/Polyline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace Engine::Ui {

std::vector<Vector2> Polyline::WorldPath(std::size_t index) const {
    std::vector<Vector2> out;
    if (index >= paths.size()) return out;
    out.reserve(paths[index].size());
    for (Vector2 p : paths[index]) out.push_back(static_cast<Vector2>(transform().TransformPoint(p)));
    return out;
}

float Polyline::WorldWidth() const {
    Vector3 s = transform().lossyScale();
    // Absolute values keep the width from turning negative on a mirrored object.
    return width * std::max(std::abs(s.x), std::abs(s.y));
}

}  // namespace Engine::Ui
