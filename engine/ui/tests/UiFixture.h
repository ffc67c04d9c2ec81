// A headless player with one screen-sized canvas, and a behaviour that writes every pointer
// event it receives into a shared journal, for order tests.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/ui/Build.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Raycast.h"

namespace UiTests {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Covers presses, drags and releases but neither clicks nor drops, which ClickRecorder and
// DropRecorder log. A handler writes its line before it runs a hook or moves the object, so the
// journal keeps delivery order even when a hook sets off further events.
class PointerRecorder : public Engine::Behaviour,
                        public Engine::Ui::IPointerDownHandler,
                        public Engine::Ui::IPointerUpHandler,
                        public Engine::Ui::IBeginDragHandler,
                        public Engine::Ui::IDragHandler,
                        public Engine::Ui::IEndDragHandler,
                        public Engine::Ui::IPointerReleaseHandler {
public:
    // Recorders given the same Journal append to one list, because copying the shared pointer does
    // not copy the vector. The label tells their lines apart. The journal must not be null, as it
    // is dereferenced without a check on the first event.
    PointerRecorder(Journal j, std::string l) : journal(std::move(j)), label(std::move(l)) {}
    Journal journal;
    std::string label;
    bool followPointer = false;  // moves its object by each drag delta
    // Optional hooks that let a test act in the middle of event delivery, with the event data
    // passed by reference. An empty hook is skipped.
    std::function<void(Engine::PointerEventData&)> onBeginDrag, onPointerUp, onEndDrag;

    void Write(const std::string& what) { journal->push_back(label + "." + what); }
    void OnPointerDown(Engine::PointerEventData&) override { Write("Down"); }
    void OnPointerUp(Engine::PointerEventData& d) override {
        Write("Up");
        if (onPointerUp) onPointerUp(d);
    }
    void OnBeginDrag(Engine::PointerEventData& d) override {
        Write("BeginDrag");
        if (onBeginDrag) onBeginDrag(d);
    }
    void OnDrag(Engine::PointerEventData& d) override {
        Write("Drag");
        // The move is relative, so the object keeps the offset at which it was grabbed instead of
        // jumping its centre to the pointer.
        if (followPointer) transform().Translate(Engine::Vector3(d.delta));
    }
    void OnEndDrag(Engine::PointerEventData& d) override {
        Write("EndDrag");
        if (onEndDrag) onEndDrag(d);
    }
    void OnPointerRelease(Engine::PointerEventData&) override { Write("Release"); }
};

// Press handling only: pointer down, pointer up and release.
class PressRecorder : public Engine::Behaviour,
                      public Engine::Ui::IPointerDownHandler,
                      public Engine::Ui::IPointerUpHandler,
                      public Engine::Ui::IPointerReleaseHandler {
public:
    PressRecorder(Journal j, std::string l) : journal(std::move(j)), label(std::move(l)) {}
    Journal journal;
    std::string label;
    void OnPointerDown(Engine::PointerEventData&) override { journal->push_back(label + ".Down"); }
    void OnPointerUp(Engine::PointerEventData&) override { journal->push_back(label + ".Up"); }
    void OnPointerRelease(Engine::PointerEventData&) override { journal->push_back(label + ".Release"); }
};

// Drag handling only (no pointer-down handler).
class DragOnly : public Engine::Behaviour, public Engine::Ui::IBeginDragHandler, public Engine::Ui::IDragHandler, public Engine::Ui::IEndDragHandler {
public:
    DragOnly(Journal j, std::string l) : journal(std::move(j)), label(std::move(l)) {}
    Journal journal;
    std::string label;
    void OnBeginDrag(Engine::PointerEventData&) override { journal->push_back(label + ".BeginDrag"); }
    void OnDrag(Engine::PointerEventData&) override { journal->push_back(label + ".Drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { journal->push_back(label + ".EndDrag"); }
};

// Logs what was dropped as well as where: label "Slot" and a dragged object named "Card" give
// "Slot.Drop(Card)".
class DropRecorder : public Engine::Behaviour, public Engine::Ui::IDropHandler {
public:
    DropRecorder(Journal j, std::string l) : journal(std::move(j)), label(std::move(l)) {}
    Journal journal;
    std::string label;
    void OnDrop(Engine::PointerEventData& d) override {
        // The handle is read once and tested, so a drop without a dragged object is still logged,
        // as "none".
        auto* dragged = d.pointerDrag.Get();
        journal->push_back(label + ".Drop(" + (dragged ? dragged->name() : std::string("none")) + ")");
    }
};

// Handles clicks alone. Beside a PointerRecorder on the same journal, it shows where the click
// falls relative to Up and Release.
class ClickRecorder : public Engine::Behaviour, public Engine::Ui::IPointerClickHandler {
public:
    ClickRecorder(Journal j, std::string l) : journal(std::move(j)), label(std::move(l)) {}
    Journal journal;
    std::string label;
    void OnPointerClick(Engine::PointerEventData&) override { journal->push_back(label + ".Click"); }
};

// Writes "<label>.Update" each frame, to place input delivery within the frame.
class UpdateRecorder : public Engine::Behaviour {
public:
    UpdateRecorder(Journal j, std::string l) : journal(std::move(j)), label(std::move(l)) {}
    Journal journal;
    std::string label;
    void Update() override { journal->push_back(label + ".Update"); }
};

// Member order matters: members are built from top to bottom, so player exists before input is
// bound to it, and canvasObject before the canvas is added to it. The two references do not own
// their objects.
struct UiWorld {
    Engine::HeadlessPlayer player;
    Engine::Ui::InputDriver input{player};
    Engine::GameObject& canvasObject = Engine::GameObject::Create("Canvas");
    Engine::Ui::Canvas& canvas = Engine::Ui::AddCanvas(canvasObject);
    Journal journal = std::make_shared<std::vector<std::string>>();

    // Fixes the drag threshold at 10, so a test can pick pointer moves on either side of a known
    // limit.
    UiWorld() { input.events().dragThreshold = 10; }
    // The layers are reset through a static call, so they are not part of this object and a change
    // would otherwise carry over into the next test. This body runs before the members are
    // destroyed, while player still exists.
    ~UiWorld() { Engine::Ui::SortingLayers::Reset(); }

    // A square image at a screen position (the canvas centre is (960, 540)).
    Engine::GameObject& Square(Engine::Ui::Parent parent, const std::string& name, Engine::Vector2 screen, float size = 100) {
        // The screen point is used as a world point and turned into the parent's space. Under an
        // unscaled, unrotated parent whose origin is at (960, 540), screen (1010, 540) becomes
        // local (50, 0).
        auto local = static_cast<Engine::Vector2>(parent.object.transform().InverseTransformPoint(Engine::Vector3(screen)));
        return Engine::Ui::AddImage(parent, name, {.rect = {.position = local, .size = {size, size}}}).gameObject();
    }
    // Gives a name instead of a pointer, so a failed comparison prints readable text and a miss
    // can be compared too, as "none".
    std::string TopName(Engine::Vector2 p) {
        auto* o = Engine::Ui::RaycastTop(p);
        return o ? o->name() : "none";
    }
};

// GoogleTest builds a new fixture object for each test, so every test starts with its own player,
// canvas and empty journal.
struct UiTest : ::testing::Test, UiWorld {};

}  // namespace UiTests
