// The grid layout: rows of equal cells in child order, centred in the rect, a short last row
// centred too, inactive children left out, and cells per row from the rect's width.
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

struct Grid {
    UiTests::UiWorld world;
    GameObject& container = AddRect(world.canvas, "Container", {.position = {0, 0}, .size = {400, 300}});
    GridLayoutGroup& grid = container.AddComponent<GridLayoutGroup>();
    std::vector<GameObject*> cells;

    explicit Grid(int count) {
        grid.cellSize = {100, 50};
        grid.spacing = {20, 10};
        for (int i = 0; i < count; ++i) cells.push_back(&AddRect(container, "Cell" + std::to_string(i)));
    }
    Vector2 At(int i) const {
        auto p = cells[static_cast<std::size_t>(i)]->transform().localPosition();
        return {p.x, p.y};
    }
};

TEST(GridLayout, RowsOfCellsInChildOrderCentredInTheRectWithAShortLastRowCentred) {
    Grid g(5);
    g.grid.constraintCount = 3;
    g.world.player.RunFrame();
    // Three cells of 100 with gaps of 20: the row spans -170..170; two rows of 50 with a gap of
    // 10 span -55..55.
    const Vector2 expected[] = {{-120, 30}, {0, 30}, {120, 30}, {-60, -30}, {60, -30}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(g.At(i).x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(g.At(i).y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(g.cells[static_cast<std::size_t>(i)]->transform().sizeDelta.x, 100) << "sized to the cell";
    }
}

TEST(GridLayout, InactiveChildrenAreLeftOutAndTheOthersCloseUp) {
    Grid g(3);
    g.grid.constraintCount = 3;
    g.cells[1]->SetActive(false);
    g.cells[1]->transform().SetLocalPosition({500, 500, 0});
    g.grid.SetLayout();
    EXPECT_FLOAT_EQ(g.At(0).x, -60);
    EXPECT_FLOAT_EQ(g.At(2).x, 60);
    EXPECT_FLOAT_EQ(g.At(1).x, 500) << "an inactive child keeps its place";
}

TEST(GridLayout, WithoutAConstraintARowHoldsWhatTheWidthHolds) {
    struct Case {
        float width;
        int children, columns;
    } cases[] = {{400, 5, 3}, {340, 5, 3}, {339, 5, 2}, {50, 5, 1}, {400, 2, 2}};
    for (const auto& c : cases) {
        Grid g(c.children);
        g.container.transform().sizeDelta = {c.width, 300};
        EXPECT_EQ(g.grid.Columns(c.children), c.columns) << c.width << " wide, " << c.children << " children";
    }
}

TEST(GridLayout, AChildAddedDuringTheFrameIsPlacedBeforeTheFrameEnds) {
    Grid g(1);
    g.world.player.RunFrame();
    EXPECT_FLOAT_EQ(g.At(0).x, 0);
    g.cells.push_back(&AddRect(g.container, "Late"));
    g.world.player.RunFrame();
    EXPECT_FLOAT_EQ(g.At(0).x, -60);
    EXPECT_FLOAT_EQ(g.At(1).x, 60);
}

}  // namespace
