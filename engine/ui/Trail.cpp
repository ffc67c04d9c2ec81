#include "engine/ui/Trail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine::Ui {

std::vector<Vector2> Trail::Positions() const {
    std::vector<Vector2> out;
    out.reserve(points_.size());
    for (const auto& p : points_) out.push_back(p.position);
    return out;
}

float Trail::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) length += Vector2::Distance(points_[i - 1].position, points_[i].position);
    return length;
}

float Trail::WorldWidth() const {
    Vector3 s = transform().lossyScale();
    return width * std::max(std::abs(s.x), std::abs(s.y));
}

void Trail::Clear() {
    points_.clear();
    hasAnchor_ = false;
}

void Trail::OnEnable() {
    // Shown again where the object is now: a move made while hidden draws no line.
    if (points_.empty()) hasAnchor_ = false;
}

void Trail::DropOld(double now) {
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
}

void Trail::LateUpdate() {
    const double now = Runtime::Current().time();
    DropOld(now);
    Vector2 here = static_cast<Vector2>(transform().position());
    if (!hasAnchor_) {
        anchor_ = here;
        hasAnchor_ = true;
        return;
    }
    // The anchor is the last place recorded, so an object that rests after its points have
    // dropped off does not grow a trail again.
    if (Vector2::Distance(anchor_, here) < minVertexDistance) return;
    if (points_.empty()) points_.push_back({anchor_, now});
    points_.push_back({here, now});
    anchor_ = here;
}

}  // namespace Engine::Ui
