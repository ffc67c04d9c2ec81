/*
 * Turns queued pointer, wheel, text and submit input into handler calls on the objects hit. The
 * Queue methods only record; Dispatch, registered as an input-phase system while the component is
 * enabled, replays the batch in order. Down picks the targets of a gesture, and Move and Up work
 * on those until EndGesture. Lists of loaded scene handles tie presses and wheel turns to the
 * screen they were made on. Text goes to the focused field, tracked apart from the gesture.
 */
#include "engine/ui/EventSystem.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycast.h"

namespace Engine::Ui {

namespace {
EventSystem* g_current = nullptr;

bool Usable(const Ref<GameObject>& target) {
    GameObject* o = target.Get();
    return o && !o->IsMarkedForDestroy() && o->activeInHierarchy();
}

// Calls every enabled handler of kind H on the target object, each in its own guard so that a
// failing handler neither stops the others nor the frame.
template <typename H>
void Execute(const Ref<GameObject>& target, void (H::*method)(PointerEventData&), PointerEventData& data, const char* name) {
    if (!Usable(target)) return;
    for (H* h : HandlersOn<H>(*target.Get())) {
        auto* component = dynamic_cast<Component*>(h);
        // Tested right before each call, since an earlier handler in this loop may have disabled a
        // later one.
        if (!component || !Detail::IsLiveEnabled(*component)) continue;
        try {
            (h->*method)(data);
        } catch (const std::exception& e) {
            Log::Error(Format("Exception in {0}.{1}: {2}", component->TypeName(), name, e.what()));
        } catch (...) {
            Log::Error(Format("Exception in {0}.{1}", component->TypeName(), name));
        }
    }
}
}  // namespace

EventSystem* EventSystem::current() {
    // The pointer counts only under the runtime it was enabled in, so one left from another
    // runtime is not returned.
    if (g_current && g_current->runtime_ == Runtime::CurrentOrNull() && !g_current->IsMarkedForDestroy()) return g_current;
    return nullptr;
}

EventSystem& EventSystem::Ensure() {
    if (auto* es = current()) return *es;
    Runtime& rt = Runtime::Current();
    // One made inside a scene build is not enabled yet; find it rather than make a second.
    for (auto* es : rt.FindObjectsOfType<EventSystem>(true))
        if (!es->IsMarkedForDestroy()) return *es;
    return rt.CreateObject("EventSystem", &rt.PersistentScene()).AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
    runtime_ = &Runtime::Current();
    g_current = this;
    Ref<EventSystem> self(this);
    systemId_ = runtime_->AddSystem(FramePhase::Input, [self] {
        if (auto* es = self.Get()) es->Dispatch();
    });
}

void EventSystem::OnDisable() {
    if (runtime_ && systemId_) runtime_->RemoveSystem(systemId_);
    systemId_ = 0;
    // Another event system enabled later may have taken this place, and disabling the older one
    // must not clear it.
    if (g_current == this) g_current = nullptr;
    queue_.clear();
    // Ends the gesture silently: no pointer up, end of drag or release reaches the targets.
    EndGesture();
    focused_.Reset();
}

void EventSystem::QueuePointerDown(Vector2 screen, int pointerId) { queue_.push_back({Kind::Down, screen, pointerId, {}, {}, LoadedScenes()}); }
void EventSystem::QueuePointerMove(Vector2 screen, int pointerId) { queue_.push_back({Kind::Move, screen, pointerId, {}, {}, LoadedScenes()}); }
void EventSystem::QueuePointerUp(Vector2 screen, int pointerId) { queue_.push_back({Kind::Up, screen, pointerId, {}, {}, LoadedScenes()}); }
void EventSystem::QueueScroll(Vector2 screen, Vector2 notches) { queue_.push_back({Kind::Scroll, screen, 0, {}, notches, LoadedScenes()}); }
// Text and submit carry no scene list, because Dispatch compares it only for presses and wheel
// turns.
void EventSystem::QueueText(std::string typed) { queue_.push_back({Kind::Text, {}, 0, std::move(typed), {}, {}}); }
void EventSystem::QueueSubmit() { queue_.push_back({Kind::Submit, {}, 0, {}, {}, {}}); }

std::vector<int> EventSystem::LoadedScenes() const {
    std::vector<int> handles;
    Runtime* rt = runtime_ ? runtime_ : Runtime::CurrentOrNull();
    if (!rt) return handles;
    for (const auto& scene : rt->LoadedScenes()) handles.push_back(scene->handle());
    return handles;
}

// Compares whole lists, so a scene added beside the old ones also ends the gesture: {1} at the
// press against {1, 2} now.
bool EventSystem::GestureOutlived() const { return pressed_ && pressScenes_ != LoadedScenes(); }

void EventSystem::Dispatch() {
    // Input queued by the handlers themselves waits for the next frame.
    auto batch = std::move(queue_);
    queue_.clear();
    // The scene list is read afresh for each event, so a click that changes scenes also drops
    // later presses of the same batch. Moves and releases pass, and check the gesture themselves.
    for (auto& e : batch) {
        // A press or wheel turn made on a screen that has since been replaced is dropped.
        if ((e.kind == Kind::Down || e.kind == Kind::Scroll) && e.scenes != LoadedScenes()) continue;
        switch (e.kind) {
            case Kind::Down: Down(e.position, e.pointerId); break;
            case Kind::Move: Move(e.position, e.pointerId); break;
            case Kind::Up: Up(e.position, e.pointerId); break;
            case Kind::Text: Type(e.text); break;
            case Kind::Submit: Submit(); break;
            case Kind::Scroll: Scroll(e.position, e.delta); break;
        }
    }
}

void EventSystem::Scroll(Vector2 p, Vector2 notches) {
    // Uses its own data, so a wheel turn during a drag leaves the gesture in data_ untouched.
    PointerEventData data;
    data.position = p;
    data.scrollDelta = notches;
    GameObject* hit = RaycastTop(p);
    data.pointerCurrentRaycast = hit;
    Execute(Ref<GameObject>(FindHandler<IScrollHandler>(hit)), &IScrollHandler::OnScroll, data, "OnScroll");
}

void EventSystem::Down(Vector2 p, int pointerId) {
    // Without this, a press left over from replaced scenes would keep pressed_ set and block the
    // new one.
    if (GestureOutlived()) EndGesture();
    if (pressed_) return;  // one pointer at a time
    pressed_ = true;
    pressScenes_ = LoadedScenes();
    dragLost_ = false;
    data_ = PointerEventData{};
    data_.pointerId = pointerId;
    data_.position = p;
    data_.pressPosition = p;
    data_.eligibleForClick = true;
    GameObject* hit = RaycastTop(p);
    data_.pointerCurrentRaycast = hit;
    data_.pointerPressRaycast = hit;
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // With no pointer-down handler found, the click handler's object becomes the press target.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    data_.pointerPress = press;
    data_.pointerDrag = FindHandler<IDragHandler>(hit);
    data_.pointerClick = FindHandler<IPointerClickHandler>(hit);
    release_ = FindHandler<IPointerReleaseHandler>(hit);

    // Pressing anything but the focused field's own object, empty space included, drops the focus.
    // It happens before OnPointerDown, so focus set by that handler is kept.
    if (InputField* f = focused_.Get(); f && &f->gameObject() != data_.pointerClick.Get()) SetFocus(nullptr);
    Execute(data_.pointerPress, &IPointerDownHandler::OnPointerDown, data_, "OnPointerDown");
}

void EventSystem::Move(Vector2 q, int pointerId) {
    if (GestureOutlived()) EndGesture();
    if (!pressed_ || pointerId != data_.pointerId) return;
    data_.delta = q - data_.position;
    data_.position = q;
    data_.pointerCurrentRaycast = RaycastTop(q);
    if (dragLost_) return;
    if (!Usable(data_.pointerDrag)) {
        // The dragged object went away: the rest of the drag is dropped.
        if (data_.dragging) dragLost_ = true;
        return;
    }
    // Distance is measured from the press, not the last move: with a threshold of 10, two moves of
    // 6 in one direction make 12 and start the drag. OnBeginDrag still sees dragging as false, and
    // the same move goes on to OnDrag.
    if (!data_.dragging && (q - data_.pressPosition).Magnitude() >= dragThreshold) {
        Execute(data_.pointerDrag, &IBeginDragHandler::OnBeginDrag, data_, "OnBeginDrag");
        data_.dragging = true;
        data_.eligibleForClick = false;
    }
    if (!data_.dragging) return;
    // A press target that is not the drag target gets its pointer up now; the reset keeps Up from
    // sending it a second one.
    if (data_.pointerPress.Get() && data_.pointerPress != data_.pointerDrag) {
        Execute(data_.pointerPress, &IPointerUpHandler::OnPointerUp, data_, "OnPointerUp");
        data_.pointerPress.Reset();
    }
    // Checked again because OnBeginDrag or OnPointerUp may have destroyed or deactivated the drag
    // target.
    if (!Usable(data_.pointerDrag)) {
        dragLost_ = true;
        return;
    }
    Execute(data_.pointerDrag, &IDragHandler::OnDrag, data_, "OnDrag");
}

void EventSystem::Up(Vector2 r, int pointerId) {
    if (GestureOutlived()) EndGesture();
    if (!pressed_ || pointerId != data_.pointerId) return;
    data_.delta = r - data_.position;
    data_.position = r;
    GameObject* over = RaycastTop(r);
    data_.pointerCurrentRaycast = over;
    // Decided before pointer up: a dragged copy may destroy itself there and still be dropped.
    bool drop = data_.dragging && !dragLost_ && Usable(data_.pointerDrag);

    Execute(data_.pointerPress, &IPointerUpHandler::OnPointerUp, data_, "OnPointerUp");
    // A click needs the release to resolve to the same click handler as the press, with no drag
    // begun.
    if (!data_.dragging && data_.eligibleForClick && data_.pointerClick.Get() &&
        FindHandler<IPointerClickHandler>(over) == data_.pointerClick.Get())
        Execute(data_.pointerClick, &IPointerClickHandler::OnPointerClick, data_, "OnPointerClick");
    if (drop) {
        // Cast again, since the pointer-up handler may have changed what lies under the pointer.
        // OnDrop comes before OnEndDrag, which Execute skips if the dragged object is gone.
        GameObject* dropHit = RaycastTop(r);
        data_.pointerCurrentRaycast = dropHit;
        Execute(Ref<GameObject>(FindHandler<IDropHandler>(dropHit)), &IDropHandler::OnDrop, data_, "OnDrop");
        Execute(data_.pointerDrag, &IEndDragHandler::OnEndDrag, data_, "OnEndDrag");
    }
    // Sent after a click, a drop or a lost drag alike, as long as the object is still usable.
    Execute(release_, &IPointerReleaseHandler::OnPointerRelease, data_, "OnPointerRelease");
    EndGesture();
}

// Targets in data_ stay set, but with pressed_ false Move and Up ignore them, and the next Down
// replaces data_.
void EventSystem::EndGesture() {
    pressed_ = false;
    dragLost_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    release_.Reset();
    pressScenes_.clear();
}

void EventSystem::Type(const std::string& typed) {
    InputField* f = focused_.Get();
    // Text arriving without a focused, interactable field is dropped, not kept for later.
    if (!f || !f->isFocused() || !f->IsInteractable()) return;
    f->AppendText(typed);
    ++typedCount_;
    lastTyped_ = Ref<InputField>(f);
}

void EventSystem::Submit() { SetFocus(nullptr); }

void EventSystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    // Stored before the two calls, so if either calls back with the same field, the check above
    // returns at once. The isFocused tests skip a field that has already changed its own state.
    focused_ = Ref<InputField>(field);
    if (old && old->isFocused()) old->DeactivateInputField();
    if (field && !field->isFocused()) field->ActivateInputField();
}

}  // namespace Engine::Ui
