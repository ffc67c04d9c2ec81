/*
 * Checks which object a screen point hits when UI objects overlap, and how rects map between
 * canvas units and screen pixels. The table test builds a fresh world with two stacked squares for
 * each case, applies one change and compares the name found at the screen centre with the expected
 * one. The other tests cover the full list of targets, the scales from canvas down to child, and
 * the order among canvases. A point that hits nothing is expected to give the name "none".
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace Engine::Ui;
using UiTests::UiTest;
using UiTests::UiWorld;

namespace {

// Members are built in declaration order after the base: the panels need the canvas and each
// square needs its panel, so reordering the fields would use references that are not yet bound.
struct HitWorld : UiWorld {
    // Two overlapping squares at the same spot: A first, B later (so B is drawn above).
    GameObject& panelA = AddRect(canvas, "PanelA", {.position = {}, .size = {400, 400}});
    GameObject& panelB = AddRect(canvas, "PanelB", {.position = {}, .size = {400, 400}});
    GameObject& a = Square(panelA, "A", {960, 540});
    GameObject& b = Square(panelB, "B", {960, 540});
};

TEST(HitTest, TopMostTargetFollowsDrawOrderGroupsAndHitFlags) {
    struct Case {
        const char* what;
        std::function<void(HitWorld&)> change;
        const char* top;
    };
    const Case cases[] = {
        {"the later sibling is above", [](HitWorld&) {}, "B"},
        {"moving to the last sibling brings to the front", [](HitWorld& t) { t.panelA.transform().SetAsLastSibling(); }, "A"},
        {"a group that does not block hits lets the pointer through",
         [](HitWorld& t) { AddCanvasGroup(t.panelB, 1, true, false); }, "A"},
        {"a group faded out lets the pointer through to what is seen", [](HitWorld& t) { AddCanvasGroup(t.panelB, 0); }, "A"},
        {"a group faded out above a group that is not", [](HitWorld& t) {
             // The parent's 0 still counts although B's own group has alpha 1, because that group
             // does not ignore its parents.
             AddCanvasGroup(t.panelB, 0);
             AddCanvasGroup(t.b, 1);
         }, "A"},
        {"a faint group is still there", [](HitWorld& t) { AddCanvasGroup(t.panelB, 0.05f); }, "B"},
        {"a child that ignores its faded parent is seen and hit",
         [](HitWorld& t) {
             AddCanvasGroup(t.panelB, 0);
             AddCanvasGroup(t.b, 1).ignoreParentGroups = true;
         },
         "B"},
        {"a picture transparent by its own colour still takes presses",
         [](HitWorld& t) { t.b.GetComponent<Image>()->color = {1, 1, 1, 0}; }, "B"},
        {"a non-interactable group still blocks hits", [](HitWorld& t) { AddCanvasGroup(t.panelB, 1, false); }, "B"},
        {"a group that ignores its parents blocks again",
         [](HitWorld& t) {
             // The panel's group alone would let the pointer through to A; the group on B cuts
             // that off and applies its own blocking flag.
             AddCanvasGroup(t.panelB, 1, true, false);
             AddCanvasGroup(t.b, 1, true, true).ignoreParentGroups = true;
         },
         "B"},
        {"a disabled group has no effect", [](HitWorld& t) { AddCanvasGroup(t.panelB, 1, true, false).SetEnabled(false); }, "B"},
        {"raycast target off", [](HitWorld& t) { t.b.GetComponent<Image>()->raycastTarget = false; }, "A"},
        {"image disabled", [](HitWorld& t) { t.b.GetComponent<Image>()->SetEnabled(false); }, "A"},
        {"inactive parent", [](HitWorld& t) { t.panelB.SetActive(false); }, "A"},
        {"marked for destruction", [](HitWorld& t) { Destroy(&t.b); }, "A"},
        {"a nested canvas with its own higher order",
         [](HitWorld& t) {
             // Override is what makes the 5 count: it lifts panelA with its square over panelB,
             // which stays in the root canvas's order. The next case sets the same 5 without it
             // and B stays on top.
             auto& c = t.panelA.AddComponent<Canvas>();
             c.overrideSorting = true;
             c.sortingOrder = 5;
         },
         "A"},
        {"a nested canvas without override sorts with its parent",
         [](HitWorld& t) { t.panelA.AddComponent<Canvas>().sortingOrder = 5; }, "B"},
        {"a later sorting layer wins over a higher order",
         [](HitWorld& t) {
             // The layer is compared before the order, so panelA wins with its order left at the
             // default against panelB's 100.
             SortingLayers::Add("BubbleText");
             auto& ca = t.panelA.AddComponent<Canvas>();
             ca.overrideSorting = true;
             ca.sortingLayerName = "BubbleText";
             auto& cb = t.panelB.AddComponent<Canvas>();
             cb.overrideSorting = true;
             cb.sortingOrder = 100;
         },
         "A"},
        {"a disabled nested canvas is not hit", [](HitWorld& t) { t.panelB.AddComponent<Canvas>().SetEnabled(false); }, "A"},
        {"a disabled root canvas hides everything", [](HitWorld& t) { t.canvas.SetEnabled(false); }, "none"},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps one change from leaking into the next.
        HitWorld t;
        c.change(t);
        EXPECT_EQ(t.TopName({960, 540}), c.top) << c.what;
    }
}

TEST(HitTest, RaycastAllListsEveryTargetTopMostFirst) {
    HitWorld t;
    auto& input = t.input;
    auto names = input.RaycastNames({960, 540});
    // The panels also cover this point, yet only the squares are listed: a plain rect without a
    // graphic is no target.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(input.RaycastNames({10, 10}).empty());
}

TEST_F(UiTest, RectsComeFromPositionSizePivotAndWorldScale) {
    // Canvas at scale factor 2: one canvas unit is two pixels.
    GameObject& root = GameObject::Create("Scaled");
    Canvas& scaled = AddCanvas(root, {.scaleFactor = 2});
    EXPECT_EQ(root.transform().sizeDelta, Vector2(960, 540)) << "the canvas covers the screen in its own units";
    GameObject& holder = AddRect(scaled, "Holder", {.position = {100, 50}, .size = {10, 10}});
    // Halving here cancels the canvas factor of 2, so one unit inside the holder is one pixel.
    holder.transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& corner = AddImage(holder, "Corner", {.rect = {.position = {0, 0}, .size = {40, 20}, .pivot = {0, 0}}}).gameObject();

    // Canvas centre (960, 540) + (100, 50) x 2 = (1160, 640); the rect spans 40 x 20 units at
    // world scale 2 x 0.5 = 1, from its pivot at the bottom left.
    Rect r = WorldRect(corner.transform());
    EXPECT_FLOAT_EQ(r.xMin, 1160);
    EXPECT_FLOAT_EQ(r.yMin, 640);
    EXPECT_FLOAT_EQ(r.xMax, 1200);
    EXPECT_FLOAT_EQ(r.yMax, 660);
    // The centre is that of the rect, not the pivot: (1160 + 1200) / 2 = 1180 and (640 + 660) / 2
    // = 650.
    EXPECT_EQ(ScreenCenter(corner), Vector2(1180, 650));
    // The way back divides by the scale factor: (1160 - 960) / 2 = 100 and (640 - 540) / 2 = 50.
    EXPECT_EQ(ScreenToCanvas(scaled, {1160, 640}), Vector2(100, 50));
    EXPECT_EQ(CanvasToScreen(scaled, {100, 50}), Vector2(1160, 640));

    // One pixel inside the top right corner (1200, 660) hits; one pixel past the right edge does
    // not.
    EXPECT_EQ(TopName({1199, 659}), "Corner");
    EXPECT_EQ(TopName({1201, 650}), "none");

    // A mirrored object keeps a proper rectangle.
    corner.transform().SetLocalScale({-1, 1, 1});
    // The flip turns about the pivot on the left edge, so the 40 pixels now run from 1160 down to
    // 1120, and xMin must still be the smaller.
    r = WorldRect(corner.transform());
    EXPECT_FLOAT_EQ(r.xMin, 1120);
    EXPECT_FLOAT_EQ(r.xMax, 1160);
}

TEST_F(UiTest, CanvasesOfLaterScenesAndTheirObjectsAreAbove) {
    // Objects outside any canvas are never hit.
    GameObject& loose = GameObject::Create("Loose");
    loose.AddComponent<Image>();
    loose.transform().SetPosition({960, 540, 0});
    EXPECT_EQ(TopName({960, 540}), "none");

    Square(canvas, "Back", {960, 540});
    GameObject& overlay = GameObject::Create("Overlay");
    AddCanvas(overlay);
    Square(overlay, "Front", {960, 540});
    EXPECT_EQ(TopName({960, 540}), "Front") << "equal orders: the later canvas is drawn last";
    // An explicit order outranks creation order: 1 against the overlay's default brings the older
    // canvas to the front.
    canvas.sortingOrder = 1;
    EXPECT_EQ(TopName({960, 540}), "Back");
}

}  // namespace
