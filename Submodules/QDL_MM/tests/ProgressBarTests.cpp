// The shared progress bar: what a level's start, its completed questions and the last one show,
// a bar of one question, the count shared by reference and begun anew by each bar, and the
// shrinking on narrow screens.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Submodules/QDL_MM/shared/ProgressBar.h"
#include "Submodules/QDL_MM/shared/ProgressBarContainer.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Quendle::Shared {
namespace {

// Builds a real bar in a headless player for each check, drives it through its container, then
// reads back what the pieces show. The count lives in a named asset outside the bar, so it can
// outlast a bar and even a test; the fixture therefore resets the assets on both sides of every
// test. Each table row makes its own bar and destroys it before the next one, which keeps rows
// independent within a test.
class ProgressDisplay : public ::testing::Test {
protected:
    ProgressDisplay() { ProgressBarSO::ResetAssets(); }
    ~ProgressDisplay() override { ProgressBarSO::ResetAssets(); }

    // A bar as a scene builds it: its pieces, the count asset, the container around it.
    ProgressBarContainer& MakeBar() {
        // Built as a scene builds it: the hooks run once the settings are filled.
        player_.runtime().BeginBuild();
        // Everything up to EndBuild has to be wired inside the build bracket, because the hooks
        // must find the settings, the pieces and the container's progressBar already set.
        auto& holder = Engine::GameObject::Create("ProgressBarContainer");
        auto& container = holder.AddComponent<ProgressBarContainer>();
        auto& object = holder.CreateChild("ProgressBar");
        auto& bar = object.AddComponent<ProgressBar>();
        bar._ProgressBarSettings = ProgressBarSO::Asset("progress");
        bar._ProgressBarStart = &object.CreateChild("Start");
        bar._ProgressBarFull = &object.CreateChild("Full");
        bar._EmptyStar = &object.CreateChild("EmptyStar");
        bar._FullStar = &object.CreateChild("FullStar");
        auto& text = object.CreateChild("Text");
        text.AddComponent<Engine::Ui::Text>();
        bar._Text = &text;
        container.progressBar = &bar;
        player_.runtime().EndBuild();
        return container;
    }

    // Filled by position both in Read and in the case tables, so the order of the fields matters:
    // swapping two of the bools would still compile and silently compare the wrong pieces.
    struct Shown {
        std::string label;
        bool start, fill, emptyStar, fullStar;
        float fillScale;
    };
    static Shown Read(ProgressBarContainer& container) {
        auto& bar = *container.progressBar;
        return {bar._Text->GetComponent<Engine::Ui::Text>()->text(), bar._ProgressBarStart->activeSelf(),
                bar._ProgressBarFull->activeSelf(), bar._EmptyStar->activeSelf(), bar._FullStar->activeSelf(),
                bar._ProgressBarFull->transform().localScale().x};
    }

    Engine::HeadlessPlayer player_;
};

TEST_F(ProgressDisplay, ShowsTheQuestionsDoneAndFillsTheStarWithTheLast) {
    struct Case {
        const char* name;
        int questions, done, completedAfter;
        Shown expected;
    };
    // The fill spans the steps between the first question and the last: 3 of 6 gives (3 - 1) / (6
    // - 1) = 0.4, 1 of 6 gives 0 and 6 of 6 gives 1. With one question that division would be 0 /
    // 0, so a finished single question is expected to be plainly full.
    const Case cases[] = {
        {"a level begun", 4, 0, 0, {"0 of 4", false, false, true, false, 1}},
        {"the first question done", 6, 0, 1, {"1 of 6", true, true, true, false, 0}},
        {"resumed half-way", 6, 3, 0, {"3 of 6", true, true, true, false, 0.4f}},
        {"resumed, then answered to the end", 6, 3, 3, {"6 of 6", true, true, false, true, 1}},
        {"no further than the end", 6, 3, 4, {"6 of 6", true, true, false, true, 1}},
        {"more done than the level has", 5, 9, 0, {"5 of 5", true, true, false, true, 1}},
        {"a level of one question, done", 1, 0, 1, {"1 of 1", true, true, false, true, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& container = MakeBar();
        container.initialize(c.questions, c.done);
        // Counting stops at the number of questions: 3 done plus 4 more would be 7, yet the label
        // stays "6 of 6".
        for (int i = 0; i < c.completedAfter; ++i) container.wordComplete();
        const Shown shown = Read(container);
        EXPECT_EQ(shown.label, c.expected.label);
        EXPECT_EQ(shown.start, c.expected.start);
        EXPECT_EQ(shown.fill, c.expected.fill);
        EXPECT_EQ(shown.emptyStar, c.expected.emptyStar);
        EXPECT_EQ(shown.fullStar, c.expected.fullStar);
        // A hidden fill has no meaningful scale, so the 1 in the "0 of 4" row is never compared.
        if (c.expected.fill) {
            EXPECT_FLOAT_EQ(shown.fillScale, c.expected.fillScale);
        }
        // Checked even while the fill is hidden, since a NaN scale would otherwise go unnoticed
        // there.
        EXPECT_FALSE(std::isnan(shown.fillScale));
        Engine::DestroyImmediate(&container.gameObject());
    }
}

TEST_F(ProgressDisplay, EachBarStartsTheSharedCountAgainAndCountsDown) {
    auto& first = MakeBar();
    first.initialize(4, 2);
    auto asset = ProgressBarSO::Asset("progress");
    EXPECT_EQ(asset->getCurrent(), 2);  // the count is the asset the bar refers to
    Engine::DestroyImmediate(&first.gameObject());

    auto& second = MakeBar();  // the next scene's bar
    // Read before initialize, so the 0 comes from building the bar and not from the values passed
    // in next.
    EXPECT_EQ(asset->getCurrent(), 0);
    second.initialize(4, 1);
    // One done minus three would be -2; the count stops at 0, which also hides the start piece
    // again.
    second.progressBar->decrement(3);
    EXPECT_EQ(Read(second).label, "0 of 4");
    EXPECT_FALSE(Read(second).start);
}

TEST_F(ProgressDisplay, ShrinksOnlyOnNarrowScreens) {
    struct Case {
        int width, height;
        float halfHeight, scale;
    };
    // The scale is half the visible width divided by 8, capped at 1. For 1920 x 1080 that is 5 x
    // 1920 / 1080 = 8.89, over 8 = 1.11, so 1 is expected; for 1024 x 768 it is 6 x 1024 / 768 =
    // 8, over 8 = 1.
    const Case cases[] = {
        {1920, 1080, 5, 1},         // 1.11: kept as built
        {1080, 1920, 5, 0.3515625f}, // portrait: 5 x 1080 / 1920 / 8
        {1024, 768, 6, 1},          // exactly 1
    };
    for (const auto& c : cases) {
        auto& device = player_.runtime().device();
        // The screen is set before the bar is built, so both the build hooks and initialize see
        // this row's size.
        device.screenWidth = c.width;
        device.screenHeight = c.height;
        device.cameraOrthographicSize = c.halfHeight;
        auto& container = MakeBar();
        container.initialize(3, 0);
        EXPECT_FLOAT_EQ(container.transform().localScale().x, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(container.transform().localScale().y, c.scale);
        EXPECT_FLOAT_EQ(container.transform().localPosition().x, 0);
        Engine::DestroyImmediate(&container.gameObject());
    }
}

}  // namespace
}  // namespace Quendle::Shared
