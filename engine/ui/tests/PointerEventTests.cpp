/*
 * Plays pointer gestures on a headless canvas and checks which handlers run and in what order.
 * Recorder components on the objects append to one shared journal, and the tests compare it with
 * the exact sequence expected. Presses, moves and releases are queued and take effect when a frame
 * runs. Tests on single gestures use a fixture, while the tables build a new world for each case
 * so that their journals stay apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace Engine::Ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using UiTests::ClickRecorder;
using UiTests::DragOnly;
using UiTests::DropRecorder;
using UiTests::PointerRecorder;
using UiTests::PressRecorder;
using UiTests::UiTest;
using UiTests::UiWorld;
using UiTests::UpdateRecorder;

namespace {

// A key at (400, 540) and a box at (1400, 540): the key is dragged onto the box.
struct DragWorld : UiWorld {
    // The recorders below attach to these objects, so the objects must be declared, and thus
    // created, first.
    GameObject& key = Square(canvas, "Key", {400, 540});
    GameObject& box = Square(canvas, "Box", {1400, 540});
    PointerRecorder& keyEvents = key.AddComponent<PointerRecorder>(journal, "Key");
    DropRecorder& boxDrop = box.AddComponent<DropRecorder>(journal, "Box");
    DragWorld() {
        // The box first in draw order, so a key dragged over it covers it.
        box.transform().SetAsFirstSibling();
    }
};
// Inherits the world so that a test can use its key, box and journal as its own members. The table
// tests build DragWorld directly.
struct DragTest : ::testing::Test, DragWorld {};

// The key follows the pointer and is drawn above the box, so at the release it would hide the box.
// Its group therefore stops blocking hits while the drag lasts, which lets the drop find the box.
TEST_F(DragTest, ADragRunsDownBeginDragDragsUpDropEndDragReleaseInThatOrder) {
    // Would add KeyClick.Click to the journal if the release counted as a click. The exact list
    // below shows that it does not.
    key.AddComponent<ClickRecorder>(journal, "KeyClick");
    keyEvents.followPointer = true;
    auto& group = AddCanvasGroup(key);
    keyEvents.onBeginDrag = [&](PointerEventData&) { group.blocksRaycasts = false; };
    keyEvents.onEndDrag = [&](PointerEventData&) { group.blocksRaycasts = true; };

    input.DragAt({400, 540}, {1400, 540}, 3);

    EXPECT_THAT(*journal, ElementsAre("Key.Down", "Key.BeginDrag", "Key.Drag", "Key.Drag", "Key.Drag", "Key.Up",
                                      "Box.Drop(Key)", "Key.EndDrag", "Key.Release"))
        << "a drag is never a click";
    // The key moves by each event's delta, so ending on the box means that the deltas sum to 1400
    // - 400 = 1000 pixels, with the distance covered before the drag began included.
    EXPECT_EQ(ScreenCenter(key), Vector2(1400, 540)) << "drag deltas add up to the whole move";
}

// The drop target is found by a fresh hit test at the release. Whether the key lies over the box,
// and whether its group blocks at that moment, decides the result.
TEST(DragTable, TheDropGoesToWhatIsUnderThePointerWithTheBlockingStateOfTheRelease) {
    struct Case {
        const char* what;
        bool keyFollows;
        bool unblockAtBeginDrag;
        bool unblockAtPointerUp;
        bool dropped;
    };
    const Case cases[] = {
        {"the key stays home: the box is under the pointer", false, false, false, true},
        {"the key covers the box and blocks it", true, false, false, false},
        {"the key stops blocking when the drag begins", true, true, false, true},
        {"the key stops blocking at pointer up, before the drop's hit test", true, false, true, true},
    };
    for (const auto& c : cases) {
        DragWorld t;
        t.keyEvents.followPointer = c.keyFollows;
        auto& group = AddCanvasGroup(t.key);
        if (c.unblockAtBeginDrag) t.keyEvents.onBeginDrag = [&](PointerEventData&) { group.blocksRaycasts = false; };
        // Pointer up runs before the drop's hit test, so unblocking here is still in time.
        if (c.unblockAtPointerUp) t.keyEvents.onPointerUp = [&](PointerEventData&) { group.blocksRaycasts = false; };
        t.input.DragAt({400, 540}, {1400, 540}, 2);
        bool dropped = std::find(t.journal->begin(), t.journal->end(), "Box.Drop(Key)") != t.journal->end();
        EXPECT_EQ(dropped, c.dropped) << c.what;
    }
}

TEST_F(DragTest, AKeyThatHandsItsDragToACopyStillGetsItsReleaseAndTheCopyIsDropped) {
    // As a keyboard key does: the drag begins on the key, which makes a copy and passes the
    // drag (and the press) to it; the copy destroys itself at pointer up.
    PointerRecorder* copyEvents = nullptr;
    // Redirects the gesture from inside the handler. The event data is shared with the event
    // system, so what is written to it here decides who gets the later events.
    keyEvents.onBeginDrag = [&](PointerEventData& d) {
        GameObject& copy = Square(canvas, "KeyCopy", d.position);
        // The copy is created under the pointer, and without this it would take the hit meant for
        // the box.
        copy.GetComponent<Image>()->raycastTarget = false;
        copyEvents = &copy.AddComponent<PointerRecorder>(journal, "Copy");
        // Destroying marks the copy and leaves it in place for now, so the drop can still read its
        // name.
        copyEvents->onPointerUp = [&copy](PointerEventData&) { Destroy(&copy); };
        // Changing the drag object sends the Drag events to the copy, and changing the press
        // object sends it the Up. The Release still goes to the key that was first pressed.
        d.pointerDrag = Ref<GameObject>(copy);
        d.pointerPress = Ref<GameObject>(copy);
    };
    input.DragAt({400, 540}, {1400, 540}, 2);
    EXPECT_THAT(*journal, ElementsAre("Key.Down", "Key.BeginDrag", "Copy.Drag", "Copy.Drag", "Copy.Up",
                                      "Box.Drop(KeyCopy)", "Key.Release"))
        << "the copy, marked for destruction at pointer up, is still readable by the drop but gets no end drag";
    // The marked copy is gone by the time the whole gesture has been played.
    EXPECT_EQ(GameObject::Find("KeyCopy"), nullptr);
}

// The handle takes the press and its panel takes the drag. Since the two differ, the handle gets
// its Up as soon as the drag begins, ahead of the first Drag, and no click follows. Its Release
// still waits for the end of the gesture.
TEST_F(DragTest, PressAndDragOnDifferentObjectsEndThePressWhenTheDragBegins) {
    // The press lands on a handle (pointer-down handler) inside a panel that handles the drag.
    GameObject& panel = AddImage(canvas, "Panel", {.rect = {.position = {0, 300}, .size = {300, 200}}}).gameObject();
    panel.AddComponent<DragOnly>(journal, "Panel");
    GameObject& handle = Square(panel, "Handle", ScreenCenter(panel), 50);
    handle.AddComponent<PressRecorder>(journal, "Handle");
    handle.AddComponent<ClickRecorder>(journal, "HandleClick");

    input.DragAt(ScreenCenter(handle), ScreenCenter(handle) + Vector2(200, 0), 2);
    EXPECT_THAT(*journal, ElementsAre("Handle.Down", "Panel.BeginDrag", "Handle.Up", "Panel.Drag", "Panel.Drag",
                                      "Panel.EndDrag", "Handle.Release"));
}

// The limit is inclusive: 9.9 pixels is still a click, and exactly 10 starts a drag. Each distance
// gives one or the other, never both.
TEST(DragTable, TheThresholdDecidesBetweenAClickAndADrag) {
    struct Case {
        float distance;
        bool drag;
    };
    for (auto c : {Case{0, false}, Case{9.9f, false}, Case{10, true}, Case{40, true}}) {
        DragWorld t;
        t.key.AddComponent<ClickRecorder>(t.journal, "KeyClick");
        t.input.DragAt({400, 540}, {400 + c.distance, 540}, 1);
        bool dragged = std::find(t.journal->begin(), t.journal->end(), "Key.BeginDrag") != t.journal->end();
        bool clicked = std::find(t.journal->begin(), t.journal->end(), "KeyClick.Click") != t.journal->end();
        EXPECT_EQ(dragged, c.drag) << c.distance;
        EXPECT_EQ(clicked, !c.drag) << c.distance;
    }
}

TEST_F(DragTest, ADragObjectDestroyedMidGestureDropsTheRestOfTheDragQuietly) {
    LogCapture log;
    input.Down({400, 540});
    // A move of 50 pixels is well past the 10 needed to begin a drag.
    input.Move({450, 540});
    player.RunFrame();
    ASSERT_THAT(*journal, ElementsAre("Key.Down", "Key.BeginDrag", "Key.Drag"));
    Destroy(&key);
    player.RunFrame();  // destruction takes effect at the end of this frame
    // Clears the events from before the destruction, so that anything found later was sent to the
    // dead key or to the box.
    journal->clear();
    input.Move({1400, 540});
    // The release is over the box, where a live key would have been dropped.
    input.Up({1400, 540});
    player.RunFrame();
    EXPECT_THAT(*journal, IsEmpty()) << "no drag, no drop, no end drag to a destroyed object";
    // Skipping the dead object must not be reported as an error either.
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
    EXPECT_FALSE(input.events().isPointerDown()) << "the gesture is over";
}

// A click goes to the handler that both the press and the release resolve to. The handler may sit
// on a parent of what was hit, so a button's label does not get in the way of its button.
TEST_F(UiTest, AClickNeedsPressAndReleaseOnTheSameClickHandler) {
    GameObject& a = Square(canvas, "A", {400, 540});
    GameObject& b = Square(canvas, "B", {800, 540});
    a.AddComponent<ClickRecorder>(journal, "A");
    b.AddComponent<ClickRecorder>(journal, "B");
    GameObject& label = AddText(a, "Label", "go", {.rect = {.position = {}, .size = {50, 20}}}).gameObject();

    input.Down({400, 540});
    input.Up({800, 540});
    player.RunFrame();
    EXPECT_THAT(*journal, IsEmpty()) << "pressed on A, released on B";

    input.ClickAt(ScreenCenter(label));
    EXPECT_THAT(*journal, ElementsAre("A.Click")) << "a hit on the label bubbles up to its parent's handler";
}

TEST_F(UiTest, QueuedInputIsDeliveredInTheInputPhaseBeforeUpdate) {
    GameObject& a = Square(canvas, "A", {400, 540});
    a.AddComponent<ClickRecorder>(journal, "A");
    GameObject::Create("Watcher").AddComponent<UpdateRecorder>(journal, "Watcher");
    // Running one frame first gets the watcher started, and its entries are cleared so that the
    // next frame's order stands alone.
    player.RunFrame();  // the watcher starts
    journal->clear();

    input.Down({400, 540});
    input.Up({400, 540});
    EXPECT_THAT(*journal, IsEmpty()) << "nothing is delivered inside the queueing call";
    // One frame delivers both queued events, and the click they make comes ahead of the watcher's
    // Update.
    player.RunFrame();
    EXPECT_THAT(*journal, ElementsAre("A.Click", "Watcher.Update"));
}

// An exception in one handler is caught and logged with the handler's name and message. It must
// not stop the other component on the same object from getting its click.
TEST_F(UiTest, AFailingHandlerIsLoggedAndTheGestureGoesOn) {
    struct Throws : Behaviour, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    GameObject& a = Square(canvas, "A", {400, 540});
    a.AddComponent<Throws>();
    a.AddComponent<ClickRecorder>(journal, "A");
    LogCapture log;
    input.ClickAt({400, 540});
    EXPECT_TRUE(log.ContainsSubstring("OnPointerDown: boom")) << log.Dump();
    EXPECT_THAT(*journal, ElementsAre("A.Click"));
}

TEST_F(UiTest, OnlyOnePointerAtATime) {
    GameObject& a = Square(canvas, "A", {400, 540});
    GameObject& b = Square(canvas, "B", {800, 540});
    a.AddComponent<PointerRecorder>(journal, "A");
    b.AddComponent<PointerRecorder>(journal, "B");
    input.Down({400, 540});
    input.Down({800, 540});  // a second press while the first is held is ignored
    // Ends the first press. B appears nowhere in the journal, so its ignored press was not kept
    // for later.
    input.Up({400, 540});
    player.RunFrame();
    EXPECT_THAT(*journal, ElementsAre("A.Down", "A.Up", "A.Release"));
}

}  // namespace
