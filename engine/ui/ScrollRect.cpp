#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Engine::Ui {

namespace {
// The extent of a rect along one axis in its parent's units: [min, max].
struct Span {
    float min, max;
};
Span SpanOf(float position, float size, float pivot) { return {position - size * pivot, position - size * pivot + size}; }

// The position keeping `content` within `view` along one axis: covering it when larger, at its
// start (`atMax` for the top of a vertical view) when smaller.
float Clamped(float position, Span content, Span view, bool atMax) {
    const float size = content.max - content.min;
    if (size <= view.max - view.min) return position + (atMax ? view.max - content.max : view.min - content.min);
    if (content.min > view.min) return position + (view.min - content.min);
    if (content.max < view.max) return position + (view.max - content.max);
    return position;
}
}  // namespace

void ScrollRect::OnDrag(PointerEventData& data) {
    const float scale = std::abs(transform().lossyScale().x) > 0 ? std::abs(transform().lossyScale().x) : 1;
    MoveContent(data.delta / scale);
}

void ScrollRect::OnScroll(PointerEventData& data) {
    Vector2 turn = data.scrollDelta;
    if (!vertical && horizontal && turn.x == 0) turn.x = -turn.y;
    MoveContent({turn.x * scrollSensitivity * kNotchDistance, -turn.y * scrollSensitivity * kNotchDistance});
}

void ScrollRect::MoveContent(Vector2 delta) {
    GameObject* shown = content.Get();
    if (!shown) return;
    Transform& t = shown->transform();
    Vector3 p = t.localPosition();
    if (horizontal) p.x += delta.x;
    if (vertical) p.y += delta.y;
    const Transform& view = transform();
    // The view's rect in its own units, the content's in the same (it is the view's child).
    const Span viewX = SpanOf(0, view.sizeDelta.x, view.pivot.x), viewY = SpanOf(0, view.sizeDelta.y, view.pivot.y);
    Span contentX = SpanOf(p.x, t.sizeDelta.x, t.pivot.x), contentY = SpanOf(p.y, t.sizeDelta.y, t.pivot.y);
    p.x = Clamped(p.x, contentX, viewX, false);
    p.y = Clamped(p.y, contentY, viewY, true);
    t.SetLocalPosition(p);
    contentX = SpanOf(p.x, t.sizeDelta.x, t.pivot.x);
    contentY = SpanOf(p.y, t.sizeDelta.y, t.pivot.y);
    const float rangeX = (contentX.max - contentX.min) - (viewX.max - viewX.min);
    const float rangeY = (contentY.max - contentY.min) - (viewY.max - viewY.min);
    normalizedPosition.x = rangeX > 0 ? (viewX.min - contentX.min) / rangeX : 0;
    normalizedPosition.y = rangeY > 0 ? 1 - (contentY.max - viewY.max) / rangeY : 1;
}

}  // namespace Engine::Ui
