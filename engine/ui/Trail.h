// A trail left by a moving object on a canvas. While the component is enabled on an active
// object, the object's world position is added in each frame's LateUpdate once it has moved at
// least minVertexDistance from the last point; points older than `time` seconds (scaled time)
// drop off. An object at rest leaves no trail: the first point is added with the second, when
// the object first moves. Disabling the trail hides it and stops it growing; its points stay
// until Clear(). Drawn as a stroke through the points, `width` times the object's world scale.
#pragma once
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine::Ui {

class Trail final : public Graphic {
public:
    Trail() { raycastTarget = false; }

    double time = 5;               // seconds a point stays
    float width = 10;              // local units
    float minVertexDistance = 2;   // world units

    struct Point {
        Vector2 position;  // world
        double time;       // when it was added
    };
    const std::deque<Point>& points() const { return points_; }
    std::vector<Vector2> Positions() const;
    // The length of the drawn line, in world units.
    float Length() const;
    float WorldWidth() const;
    // Forgets every point; the trail starts again from where the object is.
    void Clear();

    void OnEnable() override;
    void LateUpdate() override;

private:
    void DropOld(double now);
    std::deque<Point> points_;
    Vector2 anchor_{};
    bool hasAnchor_ = false;
};

}  // namespace Engine::Ui
