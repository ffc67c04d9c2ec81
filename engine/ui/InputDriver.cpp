/*
 * Turns calls made by object name or screen position into queued pointer, scroll and text events,
 * then runs frames of the player so that the event system handles them. The named calls look up
 * the object, take the centre of its world rect and go on to the positional ones. Down, Move and
 * Up only queue, so their caller must run a frame before anything reacts. The remaining calls read
 * the state of the screen and run no frame.
 */
#include "engine/ui/InputDriver.h"

#include <algorithm>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace Engine::Ui {

namespace {
// Walks up the parents from the hit, so a label inside a button counts as the button. A null hit
// gives false.
bool IsSelfOrBelow(const GameObject* hit, const GameObject& object) {
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == &object) return true;
    return false;
}
}  // namespace

InputDriver::InputDriver(HeadlessPlayer& player) : player_(player) { EventSystem::Ensure(); }

EventSystem& InputDriver::events() { return EventSystem::Ensure(); }

void InputDriver::Down(Vector2 screen) { events().QueuePointerDown(screen); }
void InputDriver::Move(Vector2 screen) { events().QueuePointerMove(screen); }
void InputDriver::Up(Vector2 screen) { events().QueuePointerUp(screen); }

bool InputDriver::Click(const std::string& nameOrPath) {
    GameObject* target = GameObject::Find(nameOrPath);
    if (!target) return false;
    Vector2 at = ScreenCenter(*target);
    // Tested before the click is sent, because the frame it runs may move, hide or destroy the
    // target. The click goes out even when something else covers the target, and lands on that.
    bool reached = IsSelfOrBelow(RaycastTop(at), *target);
    ClickAt(at);
    return reached;
}

void InputDriver::ClickAt(Vector2 screen) {
    Down(screen);
    Up(screen);
    player_.RunFrame();
}

bool InputDriver::Scroll(const std::string& nameOrPath, Vector2 notches) {
    GameObject* target = GameObject::Find(nameOrPath);
    if (!target) return false;
    ScrollAt(ScreenCenter(*target), notches);
    return true;
}

void InputDriver::ScrollAt(Vector2 screen, Vector2 notches) {
    events().QueueScroll(screen, notches);
    player_.RunFrame();
}

bool InputDriver::Drag(const std::string& fromNameOrPath, const std::string& toNameOrPath, int steps) {
    GameObject* from = GameObject::Find(fromNameOrPath);
    GameObject* to = GameObject::Find(toNameOrPath);
    if (!from || !to) return false;
    DragAt(ScreenCenter(*from), ScreenCenter(*to), steps);
    return true;
}

void InputDriver::DragAt(Vector2 from, Vector2 to, int steps) {
    // Zero or negative steps become one, which also keeps the division below valid.
    steps = std::max(1, steps);
    Down(from);
    // The press gets a frame of its own, so handlers see it before the first move.
    player_.RunFrame();
    for (int i = 1; i <= steps; ++i) {
        // Starts at i = 1, as the press was already at `from`: four steps stop at 0.25, 0.5, 0.75
        // and 1 of the way, the last exactly on `to`.
        Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        player_.RunFrame();
    }
    Up(to);
    player_.RunFrame();
}

bool InputDriver::Type(const std::string& fieldNameOrPath, const std::string& text) {
    GameObject* object = GameObject::Find(fieldNameOrPath);
    InputField* field = object ? object->GetComponent<InputField>() : nullptr;
    if (!field) return false;
    EventSystem& es = events();
    // Compared after the frame to tell whether this call's text was taken, as lastTypedField alone
    // might still name this field from earlier typing.
    std::int64_t before = es.typedCount();
    // Held as a Ref because handlers run in the frame may destroy the field; the plain pointer is
    // not used after it.
    Ref<InputField> want(field);
    Vector2 at = ScreenCenter(*object);
    es.QueuePointerDown(at);
    es.QueuePointerUp(at);
    es.QueueText(text);
    es.QueueSubmit();
    player_.RunFrame();
    return es.typedCount() > before && es.lastTypedField() == want.Get() && want.Get() != nullptr;
}

bool InputDriver::IsShown(const std::string& nameOrPath) const {
    GameObject* object = GameObject::Find(nameOrPath);
    if (!object) return false;
    // An object under no canvas at all is not held to this test.
    if (CanvasOf(*object) && !OnEnabledCanvas(*object)) return false;
    if (EffectiveAlpha(*object) <= 0) return false;
    if (auto clip = ClipRect(*object)) {
        Rect r = WorldRect(object->transform());
        // A rect that only touches the clip's edge counts as outside, and so does everything under
        // a clip with no area.
        if (clip->width() <= 0 || clip->height() <= 0 || r.xMax <= clip->xMin || r.xMin >= clip->xMax ||
            r.yMax <= clip->yMin || r.yMin >= clip->yMax)
            return false;
    }
    auto graphics = object->GetComponents<Graphic>();
    // An object without graphics, such as a plain container, passes; one whose graphics are all
    // disabled does not.
    if (!graphics.empty() && std::none_of(graphics.begin(), graphics.end(), [](Graphic* g) { return g->enabled(); }))
        return false;
    return true;
}

std::string InputDriver::Text(const std::string& nameOrPath) const {
    GameObject* object = GameObject::Find(nameOrPath);
    if (!object) return {};
    // The field comes first, so that a password is returned masked and an empty field does not
    // answer with its placeholder.
    if (auto* field = object->GetComponent<InputField>()) return field->displayText();
    if (auto* label = object->GetComponentInChildren<Ui::Text>()) return label->text();
    return {};
}

std::vector<std::string> InputDriver::RaycastNames(Vector2 screen) const {
    std::vector<std::string> names;
    for (auto& hit : RaycastAll(screen)) names.push_back(hit.object->name());
    return names;
}

std::string InputDriver::Dump() const { return DumpHierarchy(); }

}  // namespace Engine::Ui
