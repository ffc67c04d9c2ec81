// Scroll views and grid layouts: cells placed in rows from the top left, a scroll view moved by
// drags and wheel turns within its content's edges, and wheel turns reaching the handler above
// the object under the pointer.
#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace Engine::Ui;
using UiTests::UiTest;

namespace {

struct ScrollView : UiTest {
    // A 400 x 300 view in the middle of the screen holding a grid of `cells` 100 x 100 cells,
    // four to a row.
    ScrollRect& Build(int cells) {
        auto& view = AddImage(canvasObject, "View", {.rect = {.position = {}, .size = {400, 300}}});
        auto& scroll = view.gameObject().AddComponent<ScrollRect>();
        auto& content = AddRect(view, "Content", {.position = {0, 150}, .size = {400, 0}, .pivot = {0.5f, 1}});
        auto& grid = content.AddComponent<GridLayoutGroup>();
        grid.cellSize = {100, 100};
        grid.fitContentHeight = true;
        for (int i = 0; i < cells; ++i) AddImage(content, "Cell" + std::to_string(i + 1));
        scroll.content = &content;
        scroll.horizontal = false;
        player.RunFrame();
        return scroll;
    }
    static float ContentY() { return GameObject::Find("Content")->transform().localPosition().y; }
};

TEST_F(ScrollView, CellsFillRowsFromTheTopLeftAndTheContentGrowsWithThem) {
    Build(10);
    auto& grid = *GameObject::Find("Content")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid.columns(), 4);
    EXPECT_FLOAT_EQ(GameObject::Find("Content")->transform().sizeDelta.y, 300) << "three rows";
    EXPECT_EQ(GameObject::Find("Cell1")->transform().localPosition(), Vector3(-150, -50, 0));
    EXPECT_EQ(GameObject::Find("Cell4")->transform().localPosition(), Vector3(150, -50, 0));
    EXPECT_EQ(GameObject::Find("Cell5")->transform().localPosition(), Vector3(-150, -150, 0));
    EXPECT_EQ(GameObject::Find("Cell10")->transform().localPosition(), Vector3(-50, -250, 0));
    GameObject::Find("Cell10")->SetActive(false);
    GameObject::Find("Cell9")->SetActive(false);
    player.RunFrame();
    EXPECT_FLOAT_EQ(GameObject::Find("Content")->transform().sizeDelta.y, 200) << "hidden cells take no place";
}

TEST_F(ScrollView, DragsAndWheelTurnsMoveTheContentWithinItsEdges) {
    auto& scroll = Build(20);  // five rows: 500 high in a 300 high view
    EXPECT_FLOAT_EQ(ContentY(), 150);
    input.DragAt({960, 500}, {960, 620}, 4);  // up: shows what lies below
    EXPECT_FLOAT_EQ(ContentY(), 270);
    input.DragAt({960, 500}, {960, 800}, 4);
    EXPECT_FLOAT_EQ(ContentY(), 350) << "the bottom row at the view's bottom";
    EXPECT_FLOAT_EQ(scroll.normalizedPosition.y, 0);
    input.Scroll("Cell17", {0, 1});  // wheel up over a cell reaches the view above it
    EXPECT_FLOAT_EQ(ContentY(), 350 - ScrollRect::kNotchDistance);
    scroll.scrollSensitivity = 10;
    input.ScrollAt({960, 540}, {0, 1});
    EXPECT_FLOAT_EQ(ContentY(), 150) << "stopped at the top";
    EXPECT_FLOAT_EQ(scroll.normalizedPosition.y, 1);
    input.DragAt({960, 500}, {1200, 500}, 4);
    EXPECT_FLOAT_EQ(GameObject::Find("Content")->transform().localPosition().x, 0) << "not sideways";

    // Nothing under the pointer takes the wheel: nothing moves.
    input.ScrollAt({50, 50}, {0, -3});
    EXPECT_FLOAT_EQ(ContentY(), 150);
}

TEST_F(ScrollView, ContentSmallerThanTheViewStaysAtItsTop) {
    Build(3);
    input.DragAt({960, 500}, {960, 700}, 4);
    EXPECT_FLOAT_EQ(ContentY(), 150);
    input.ScrollAt({960, 540}, {0, -2});
    EXPECT_FLOAT_EQ(ContentY(), 150);
}

}  // namespace
