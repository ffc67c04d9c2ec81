// Pointer events of the user-interface layer: the data of one gesture and the handler
// interfaces that behaviours implement to receive it. The event system finds a handler by
// walking up from the object under the pointer to the first object with an enabled component
// implementing the interface, and calls every such component of that object.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

// One gesture of the single pointer, from press to release. The same record is handed to every
// handler of the gesture; a handler may replace pointerPress or pointerDrag (a key that hands
// its drag to a copy it makes, say) and the rest of the gesture goes to the new object.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom left, y up
    Vector2 delta;          // since the previous position of this gesture
    Vector2 pressPosition;  // where the press began
    Ref<GameObject> pointerCurrentRaycast;  // the top-most object under the pointer now
    Ref<GameObject> pointerPressRaycast;    // the top-most object under the press
    Ref<GameObject> pointerPress;           // receives pointer up (first pointer-down handler)
    Ref<GameObject> pointerDrag;            // receives the drag events (first drag handler)
    Ref<GameObject> pointerClick;           // the click handler chosen at the press
    bool dragging = false;
    bool eligibleForClick = false;
    Vector2 scrollDelta;  // of a scroll event: wheel notches (up and right positive)
};

namespace Ui {

using PointerEventData = Engine::PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
// A turn of the mouse wheel over the object (delivered apart from any gesture).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
// The release of a press that began on the object, wherever the pointer is at release. It comes
// last in a gesture, after the drop and the end of the drag.
class IPointerReleaseHandler {
public:
    virtual ~IPointerReleaseHandler() = default;
    virtual void OnPointerRelease(PointerEventData& data) = 0;
};

}  // namespace Ui
}  // namespace Engine
