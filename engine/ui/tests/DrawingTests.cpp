// Lines, trails and rows: what a canvas would draw and where a row puts its children, read
// headless.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/Trail.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace UiTests;

namespace {

// The canvas centre is (960, 540), so the parent sits at (1060, 500). Points are scaled by the
// parent's 0.5 and added to that: (200, 100) becomes (100, 50) and lands on (1160, 550).
TEST_F(UiTest, ALineIsPlacedAndSizedThroughItsParentsScale) {
    auto& parent = Ui::AddRect(canvasObject, "Copy", {.position = {100, -40}});
    parent.transform().SetLocalScale({0.5f, 0.5f, 0});  // a flat z scale must not matter
    auto& line = parent.CreateChild("Line").AddComponent<Ui::Polyline>();
    line.paths = {{{0, 0}, {200, 100}}, {{-40, 0}}};
    line.width = 60;
    auto path = line.WorldPath(0);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], Vector2(1060, 500));
    EXPECT_EQ(path[1], Vector2(1160, 550));
    // The second path's single point (-40, 0) scales to -20, giving x 1040. Index 2 is past the
    // last path and gives an empty list.
    EXPECT_EQ(line.WorldPath(1), std::vector<Vector2>{Vector2(1040, 500)});
    EXPECT_TRUE(line.WorldPath(2).empty());
    EXPECT_FLOAT_EQ(line.WorldWidth(), 30);
    // A line is not hit unless asked to be.
    EXPECT_EQ(TopName({1060, 500}), "none");
}

TEST_F(UiTest, ATrailFollowsItsObjectOnlyWhileShownAndStartsAgainWhenCleared) {
    auto& marker = Ui::AddRect(canvasObject, "Marker");
    auto& trail = marker.AddComponent<Ui::Trail>();
    // Long enough that no point ages out during the test, so the counts below depend on movement
    // alone.
    trail.time = 1000;
    player.RunFrames(3);
    EXPECT_TRUE(trail.points().empty()) << "an object at rest leaves no trail";

    // The first move records both the resting place and the new position, so four moves leave five
    // points. Their length is 4 x 10 = 40.
    for (int i = 1; i <= 4; ++i) {
        marker.transform().SetLocalPosition({10.0f * static_cast<float>(i), 0, 0});
        player.RunFrame();
    }
    EXPECT_EQ(trail.points().size(), 5u);
    EXPECT_EQ(trail.points().front().position, Vector2(960, 540));
    EXPECT_FLOAT_EQ(trail.Length(), 40);

    trail.SetEnabled(false);
    marker.transform().SetLocalPosition({100, 0, 0});
    player.RunFrame();
    EXPECT_EQ(trail.points().size(), 5u) << "a hidden trail does not grow";

    trail.Clear();
    trail.SetEnabled(true);
    // A frame at rest adds no point. The next move then gives two, starting at 960 + 100 = 1060
    // and not where the trail stopped when it was hidden.
    player.RunFrame();
    EXPECT_TRUE(trail.points().empty());
    marker.transform().SetLocalPosition({100, 50, 0});
    player.RunFrame();
    ASSERT_EQ(trail.points().size(), 2u);
    EXPECT_EQ(trail.points().front().position, Vector2(1060, 540)) << "from where it was when shown again";
}

TEST_F(UiTest, ATrailsPointsDropOffAfterItsTime) {
    auto& marker = Ui::AddRect(canvasObject, "Marker");
    auto& trail = marker.AddComponent<Ui::Trail>();
    trail.time = 0.5;
    marker.transform().SetLocalPosition({10, 0, 0});
    player.RunFrame();
    marker.transform().SetLocalPosition({20, 0, 0});
    player.RunFrame();
    // Without this check the last expectation would also hold for a trail that never recorded
    // anything.
    ASSERT_FALSE(trail.points().empty());
    // The marker now rests, so no new points replace those older than 0.5 seconds and the list
    // empties.
    player.RunFor(0.6);
    EXPECT_TRUE(trail.points().empty());
}

TEST_F(UiTest, ARowLaysOutItsActiveChildrenCentredByTheirScaledWidths) {
    auto& row = Ui::AddRect(canvasObject, "Row", {.position = {0, -100}});
    auto& group = row.AddComponent<Ui::HorizontalLayoutGroup>();
    group.spacing = 20;
    std::vector<GameObject*> items;
    for (int i = 0; i < 4; ++i) {
        // The layout must overwrite the (500, 500) start, which also shows up any child it leaves
        // alone.
        auto& item = Ui::AddRect(row, "Item" + std::to_string(i), {.position = {500, 500}, .size = {200, 100}});
        item.transform().SetLocalScale({0.5f, 0.5f, 0});
        items.push_back(&item);
    }
    // The middle item spans -50 to 50. With its pivot at the bottom left, its position is that
    // corner: x -50, and y -25 from half its scaled height of 50.
    items[1]->transform().pivot = {0, 0};
    items[3]->SetActive(false);
    player.RunFrame();
    // Three items of width 100 with two gaps of 20: from -170 to 170.
    EXPECT_EQ(items[0]->transform().localPosition(), Vector3(-120, 0, 0));
    EXPECT_EQ(items[1]->transform().localPosition(), Vector3(-50, -25, 0)) << "placed by its own pivot";
    EXPECT_EQ(items[2]->transform().localPosition(), Vector3(120, 0, 0));
    EXPECT_EQ(items[3]->transform().localPosition(), Vector3(500, 500, 0)) << "an inactive child keeps its place";
}

}  // namespace
