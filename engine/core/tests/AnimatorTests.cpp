#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

std::shared_ptr<AnimatorController> DoorController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Door";
    c->states = {{"Closed", 1, true}, {"Opening", 0.5, false}, {"Open", 1, true}};
    c->transitions = {{"Closed", "Open", "Opening"}, {"", "Slam", "Closed"}};
    return c;
}

struct AnimatorTest : ::testing::Test {
    static PlayerConfig EighthSecondFrames() {
        PlayerConfig c;
        c.frameSeconds = 0.125;
        return c;
    }
    HeadlessPlayer player{EighthSecondFrames()};
    Animator& animator = GameObject::Create("Door").AddComponent<Animator>();
};

TEST_F(AnimatorTest, TriggersWaitForATransitionOfThePlayingStateAndAreConsumedByIt) {
    animator.SetRuntimeAnimatorController(DoorController());
    EXPECT_EQ(animator.currentStateName(), "Closed");
    animator.SetTrigger("Open");
    EXPECT_TRUE(animator.IsPlaying("Closed")) << "the trigger is taken at the animator's next step";
    player.RunFrame();
    EXPECT_EQ(animator.currentStateName(), "Opening");
    EXPECT_FALSE(animator.IsTriggerSet("Open"));

    animator.SetTrigger("Open");  // no transition from Opening on this trigger: it stays set
    player.RunFrame();
    EXPECT_TRUE(animator.IsPlaying("Opening"));
    EXPECT_TRUE(animator.IsTriggerSet("Open"));
    animator.ResetTrigger("Open");
    EXPECT_FALSE(animator.IsTriggerSet("Open"));

    animator.SetTrigger("Slam");  // from any state
    player.RunFrame();
    EXPECT_TRUE(animator.IsPlaying("Closed"));
    EXPECT_THAT(animator.triggerRequests(), ::testing::ElementsAre("Open", "Open", "Slam"));
}

TEST_F(AnimatorTest, StatesAreTimedOnScaledTimeAndPlayRestartsFromTheStart) {
    animator.SetRuntimeAnimatorController(DoorController());
    animator.Play("Opening");
    int entries = animator.stateEntryCount();
    player.RunFrames(2);
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.5);
    player.runtime().SetTimeScale(0);
    player.RunFrames(4);
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.5) << "frozen at time scale 0";
    player.runtime().SetTimeScale(1);
    player.RunFrames(2);
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 1.0);
    animator.Play("Opening");
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.0);
    EXPECT_EQ(animator.stateEntryCount(), entries + 1);
    EXPECT_THAT(animator.playedStates(), ::testing::ElementsAre("Opening", "Opening"));
}

TEST_F(AnimatorTest, UnknownStatesWarnAndSwappingTheControllerStartsAfresh) {
    LogCapture log;
    animator.Play("Anything");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator.GotoState: State could not be found"));
    EXPECT_EQ(animator.currentStateName(), "");

    animator.SetRuntimeAnimatorController(DoorController());
    animator.SetTrigger("Open");
    auto other = std::make_shared<AnimatorController>();
    other->states = {{"Idle", 2, true}, {"Wave", 1, false}};
    other->defaultState = "Wave";
    animator.SetRuntimeAnimatorController(other);
    EXPECT_EQ(animator.currentStateName(), "Wave");
    EXPECT_FALSE(animator.IsTriggerSet("Open")) << "pending triggers belong to the old controller";
    animator.SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(animator.currentStateName(), "");
    EXPECT_EQ(animator.normalizedTime(), 0);
}

}  // namespace
