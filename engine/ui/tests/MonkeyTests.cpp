// The restless child of the play-scene tests: it presses only through the hit test, repeats
// itself for the same seed, keeps out of what it is told to avoid, and never leaves a finger
// down.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Button.h"
#include "engine/ui/Monkey.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

struct Counts {
    int go = 0, leave = 0;
};

// Two buttons: "Go" is pressed at will, "Leave" must never be.
void Build(UiTests::UiWorld& w, Counts& counts) {
    auto& go = AddButton(w.canvas, "Go", {.rect = {.position = {-300, 0}, .size = {200, 120}}, .label = "Go"});
    go.onClick.AddListener([&counts] { ++counts.go; });
    auto& leave = AddButton(w.canvas, "Leave", {.rect = {.position = {300, 0}, .size = {200, 120}}, .label = "Leave"});
    leave.onClick.AddListener([&counts] { ++counts.leave; });
}

TEST(Monkey, PressesNamedButtonsAvoidsWhatItIsToldAndRepeatsItselfForASeed) {
    std::string stories[2];
    int goes[2] = {};
    for (int run = 0; run < 2; ++run) {
        UiTests::UiWorld w;
        Counts counts;
        Build(w, counts);
        Monkey monkey(w.player, {.seed = 42, .buttons = {"Go", "Leave"}});
        monkey.avoid = {"Leave"};
        int frames = 0;
        const double start = w.player.runtime().unscaledTime();
        monkey.Play(30, [&] { return ++frames > 0; });
        EXPECT_GE(w.player.runtime().unscaledTime() - start, 30.0);
        EXPECT_LT(w.player.runtime().unscaledTime() - start, 40.0) << "a bounded time";
        EXPECT_GT(monkey.gestures(), 10);
        EXPECT_GT(counts.go, 0) << monkey.Story();
        EXPECT_EQ(counts.leave, 0) << monkey.Story();
        EXPECT_FALSE(w.input.events().isPointerDown()) << "the finger is lifted at the end";
        EXPECT_EQ(w.input.events().QueuedCount(), 0);
        stories[run] = monkey.Story(1000);
        goes[run] = counts.go;
    }
    EXPECT_EQ(stories[0], stories[1]) << "the same seed, the same child";
    EXPECT_EQ(goes[0], goes[1]);
}

TEST(Monkey, StopsWhenTheCheckSaysSoAndStillLiftsItsFinger) {
    UiTests::UiWorld w;
    Counts counts;
    Build(w, counts);
    Monkey monkey(w.player, {.seed = 3, .longestHold = 5});
    int frames = 0;
    monkey.Hold({100, 100}, 5);  // outside Play: runs its frames unchecked
    monkey.Play(60, [&] { return ++frames < 20; });
    EXPECT_EQ(frames, 20);
    EXPECT_FALSE(w.input.events().isPointerDown());
    EXPECT_EQ(w.input.events().QueuedCount(), 0);
}

TEST(LongestStretch, KeepsTheLongestUnbrokenRun) {
    LongestStretch s;
    const bool samples[] = {false, true, true, true, false, true, true, false, true};
    for (int i = 0; i < 9; ++i) s.Sample(samples[i], i);
    EXPECT_DOUBLE_EQ(s.longest(), 2.0);
    EXPECT_DOUBLE_EQ(s.longestFrom(), 1.0);
}

}  // namespace
