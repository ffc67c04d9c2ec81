// Drives the user-interface layer of a headless player as a user would: clicks, drags and
// typing by object name or by screen position, delivered through the event system in the input
// phase of the frames it runs. Everything goes through the hit test, so an object covered by
// another, or under a group that blocks interaction, reacts as it would on a device.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Engine {
class HeadlessPlayer;
}

namespace Engine::Ui {

class EventSystem;

class InputDriver {
public:
    explicit InputDriver(HeadlessPlayer& player);

    EventSystem& events();

    // Raw pointer input, queued for the next frame's input phase (no frame is run).
    void Down(Vector2 screen);
    void Move(Vector2 screen);
    void Up(Vector2 screen);

    // Press and release at the centre of the named active object, in one frame (which is run).
    // True when the object, or one of its descendants, was the top-most object there; a click
    // on a button that does not take clicks is still true and does nothing.
    bool Click(const std::string& nameOrPath);
    void ClickAt(Vector2 screen);

    // Press at `from` (one frame), `steps` moves evenly to `to` (one frame each), release at
    // `to` (one frame). By name: from centre to centre; false when either object is missing.
    bool Drag(const std::string& fromNameOrPath, const std::string& toNameOrPath, int steps = 4);
    void DragAt(Vector2 from, Vector2 to, int steps = 4);

    // Turns the wheel by `notches` with the pointer over the centre of the named active object,
    // in one frame (which is run); false when there is no such object.
    bool Scroll(const std::string& nameOrPath, Vector2 notches);
    void ScrollAt(Vector2 screen, Vector2 notches);

    // Clicks the named field, types the text over what it held and presses enter, in one frame.
    // True when the text reached that field (it was found, uncovered and interactable).
    bool Type(const std::string& fieldNameOrPath, const std::string& text);

    // The object is active in the hierarchy, on enabled canvases, not faded out by canvas groups
    // (alpha 0), not wholly outside the rect masks above it, and when it carries graphics, at
    // least one of them is enabled.
    bool IsShown(const std::string& nameOrPath) const;
    // What the object shows: an input field's display text (masked for passwords), else the
    // text of its own label, else of the first label below it; "" when none.
    std::string Text(const std::string& nameOrPath) const;

    // The names of the objects under a point, top-most first; and the whole screen as text.
    std::vector<std::string> RaycastNames(Vector2 screen) const;
    std::string Dump() const;

private:
    HeadlessPlayer& player_;
};

}  // namespace Engine::Ui
