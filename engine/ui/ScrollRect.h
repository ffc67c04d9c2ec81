// A scroll view: the rect of this object is the view, `content` (a child) what it shows. Dragging
// over the view or turning the mouse wheel over it moves the content in the allowed directions,
// never beyond its edges: content larger than the view stays covering it, smaller content keeps
// to the view's top left. `normalizedPosition` follows (0..1 each way; (0, 1) is the top left).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::Ui {

class ScrollRect final : public Behaviour, public IDragHandler, public IScrollHandler {
public:
    // Canvas units the content moves for one wheel notch at sensitivity 1.
    static constexpr float kNotchDistance = 50;

    Ref<GameObject> content;
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 1;
    Vector2 normalizedPosition{0, 1};

    void OnDrag(PointerEventData& data) override;
    // Wheel up shows what lies above; a view that scrolls only sideways takes the wheel sideways.
    void OnScroll(PointerEventData& data) override;
    // Moves the content by `delta` canvas units (within the allowed directions and the edges).
    void MoveContent(Vector2 delta);
    // Keeps the content within its edges after it changed size.
    void LateUpdate() override { MoveContent({0, 0}); }
};

}  // namespace Engine::Ui
