// Lines drawn on a canvas: paths of points in the object's local units, each drawn as a stroke
// of `width` with round ends and joins (a path of one point is a dot). Headless, nothing is
// drawn: the line keeps its points so that code and tests can read what would be shown.
// Unlike an image, a line does not take the pointer unless raycastTarget is set.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine::Ui {

class Polyline final : public Graphic {
public:
    Polyline() { raycastTarget = false; }

    std::vector<std::vector<Vector2>> paths;
    float width = 10;  // local units

    // A path's points in world space (screen pixels on a canvas); none for a path not there.
    std::vector<Vector2> WorldPath(std::size_t index) const;
    // The width in world units: times the larger of the object's world scale x and y.
    float WorldWidth() const;
};

}  // namespace Engine::Ui
