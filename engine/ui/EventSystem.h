// The event system: queues pointer and keyboard input and delivers it in the input phase of
// the frame, one pointer only (the first touch or the mouse).
//
// One gesture, in order:
//   down at p   hit := the top-most object at p. press := the first pointer-down handler found
//               walking up from hit, else the first click handler; drag := the first drag
//               handler; click := the first click handler; release := the first release
//               handler. Pointer down goes to press. A focused input field other than click
//               stops editing.
//   move to q   When no drag has begun, there is a drag object and |q - p| >= dragThreshold:
//               begin drag (carrying this move's delta) and the gesture is a drag; no click
//               follows. While dragging: if press is not the drag object, pointer up goes to
//               press at once and press is cleared; then drag with the delta since the last move.
//   up at r     1 pointer up to press; 2 when no drag began, click to click if the first click
//               handler above the top-most object at r is that same object; 3 when dragging, a
//               new hit at r with the blocking state of this moment and drop to the first drop
//               handler above it (the data's pointerDrag names the dragged object); 4 end drag to
//               the drag object; 5 release to release.
// A wheel turn at p goes to the first scroll handler walking up from the object hit there, with
// its own event data (position p, scrollDelta in notches), pressed or not.
// What the pointer may reach is the hit test's (Raycast.h): nothing hidden, faded out by its
// groups or under something that blocks the pointer.
// A press belongs to the scenes that were loaded when it was made: pointer input queued before a
// scene was loaded or unloaded is dropped (the user pressed what the old screen showed, not what
// the new one shows under the finger), and a gesture under way when the scenes change ends
// there, quietly: no pointer up, click, drop or release reaches anything of it.
// Handlers may replace pointerPress and pointerDrag in the data; later events follow the new
// objects. An object marked for destruction, inactive, or whose handlers are disabled gets no
// events. When the drag object dies before the release, the rest of the drag (drag, drop, end
// drag) is dropped quietly; whether a drop happens is decided before pointer up, so a dragged
// copy that destroys itself at pointer up is still dropped (destruction is deferred to the end
// of the frame, so the drop handler can read it).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {
class Runtime;
}

namespace Engine::Ui {

class InputField;

class EventSystem final : public Behaviour {
public:
    // The live event system of the current runtime, or none.
    static EventSystem* current();
    // The current one; when there is none, an object "EventSystem" is made for it in the
    // persistent scene, so it lives across scene loads.
    static EventSystem& Ensure();

    // Pointer travel in screen pixels before a press becomes a drag.
    float dragThreshold = 10;

    void QueuePointerDown(Vector2 screen, int pointerId = 0);
    void QueuePointerMove(Vector2 screen, int pointerId = 0);
    void QueuePointerUp(Vector2 screen, int pointerId = 0);
    // A turn of the wheel with the pointer at `screen`: notches, up and right positive.
    void QueueScroll(Vector2 screen, Vector2 notches);
    // Characters typed into the focused field ("\b" deletes one).
    void QueueText(std::string typed);
    // Enter: the focused field ends editing.
    void QueueSubmit();
    int QueuedCount() const { return static_cast<int>(queue_.size()); }

    // Delivers what was queued before this call; the input phase of each frame calls it.
    void Dispatch();

    bool isPointerDown() const { return pressed_; }
    const PointerEventData& pointer() const { return data_; }

    InputField* focusedField() const { return focused_.Get(); }
    // Moves the focus; the field that loses it ends editing.
    void SetFocus(InputField* field);
    // How many typing events reached a field, and the last field that took one.
    std::int64_t typedCount() const { return typedCount_; }
    InputField* lastTypedField() const { return lastTyped_.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Kind { Down, Move, Up, Text, Submit, Scroll };
    struct Queued {
        Kind kind;
        Vector2 position;
        int pointerId = 0;
        std::string text;
        Vector2 delta{};
        std::vector<int> scenes{};  // the loaded scenes when it was queued
    };
    // The handles of the loaded scenes, in load order.
    std::vector<int> LoadedScenes() const;
    // The gesture under way began on scenes that are no longer all there, or with others beside.
    bool GestureOutlived() const;
    void Down(Vector2 p, int pointerId);
    void Move(Vector2 q, int pointerId);
    void Up(Vector2 r, int pointerId);
    void Type(const std::string& typed);
    void Submit();
    void Scroll(Vector2 p, Vector2 notches);
    void EndGesture();

    std::deque<Queued> queue_;
    PointerEventData data_;
    Ref<GameObject> release_;
    std::vector<int> pressScenes_;
    bool pressed_ = false;
    bool dragLost_ = false;
    Ref<InputField> focused_;
    Ref<InputField> lastTyped_;
    std::int64_t typedCount_ = 0;
    int systemId_ = 0;
    Runtime* runtime_ = nullptr;
};

}  // namespace Engine::Ui
