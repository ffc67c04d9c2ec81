/*
 * Runs timed and animated transitions on a headless player and checks in which frame the machine
 * moves from A to B. The scene tests add states, a branch and its components before Done, then run
 * frames; a guarded branch is triggered after the first one. The clamp test calls the transition's
 * methods by hand, without a machine.
 */
#include <gtest/gtest.h>

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "framework/state_machine/conditions/TriggeredCondition.h"
#include "framework/state_machine/tests/MachineKit.h"
#include "framework/state_machine/transitions/AnimatedTransition.h"
#include "framework/state_machine/transitions/TimedTransition.h"

using namespace Engine;
using namespace MachineKit;
namespace C = TarnwickCore::StateMachine::Conditions;
namespace T = TarnwickCore::StateMachine::Transitions;

namespace {

// A quarter second is exact in a float, so four frames sum to exactly 1 and the frame counts below
// do not depend on rounding.
struct Transitions : ::testing::Test {
    HeadlessPlayer player{Frames(0.25)};
    LogCapture log;
};

TEST_F(Transitions, ATimedTransitionCountsFromTheStepAfterItsBranchWasChosen) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    auto& branch = scene.AddBranch(a, &b);
    auto& go = MachineScene::Add<C::TriggeredCondition>(branch);
    auto& delay = MachineScene::Add<T::TimedTransition>(branch);
    delay.m_Duration = 1;
    scene.Done();
    player.RunFrame();
    go.Trigger();
    player.RunFrame();  // selects the branch: no time counted in this step
    EXPECT_TRUE(a.isTransitioning());
    EXPECT_EQ(delay.timer(), 0.0f);
    go.Detrigger();  // conditions are no longer consulted while transitioning
    // Three counted steps bring the timer to 0.75 of 1 second. The fourth reaches 1.0, which
    // already satisfies the at-least-the-duration test, so the machine moves in that frame.
    player.RunFrames(3);
    EXPECT_EQ(scene.machine->currentState(), &a);
    EXPECT_FLOAT_EQ(delay.timeRemaining(), 0.25f);
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &b);
    EXPECT_TRUE(delay.isComplete());
}

TEST_F(Transitions, TimeRemainingStaysWithinTheDuration) {
    auto& t = GameObject::Create("T").AddComponent<T::TimedTransition>();
    player.RunFrame();  // from here on the frame time reads a quarter second
    // Row three counts 16 steps, or 4 seconds, under a duration of 5 that is then cut to 3, so 3 -
    // 4 = -1 is clamped to 0. Row four completes at its second step, and the latch holds the timer
    // at 0.5 through the other two.
    struct Case {
        float durationWhileRunning;
        int updates;
        float durationAfter, remaining;
    } cases[] = {{3, 0, 3, 3}, {3, 4, 3, 2}, {5, 16, 3, 0}, {0.5f, 4, 0.5f, 0}};
    for (auto& c : cases) {
        t.SetDuration(c.durationWhileRunning);
        // One component serves every row, so this reset keeps the previous row's time and
        // completion from carrying over.
        t.OnBegin(nullptr);
        for (int i = 0; i < c.updates; ++i) t.OnUpdate(nullptr);
        t.SetDuration(c.durationAfter);
        EXPECT_FLOAT_EQ(t.timeRemaining(), c.remaining) << "timer " << t.timer() << " duration " << c.durationAfter;
    }
}

std::shared_ptr<AnimatorController> Fade() {
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Shown", 1, true}, {"FadeOut", 1, false}};
    c->transitions = {{"Shown", "Hide", "FadeOut"}};
    return c;
}

TEST_F(Transitions, AnAnimatedTransitionTriggersItsAnimatorsAndWaitsUntilTheyHavePlayedThrough) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    auto& branch = scene.AddBranch(a, &b);
    auto& go = MachineScene::Add<C::TriggeredCondition>(branch);
    auto& anim = MachineScene::Add<T::AnimatedTransition>(branch);
    anim.m_Trigger = "Hide";
    auto& panel = GameObject::Create("Panel");
    auto& fader = panel.AddComponent<Animator>();
    fader.SetRuntimeAnimatorController(Fade());
    auto& idle = GameObject::Create("Idle").AddComponent<Animator>();  // no controller: nothing to wait for
    auto& gone = GameObject::Create("Gone").AddComponent<Animator>();
    anim.m_Animators = {Ref<Animator>(&fader), Ref<Animator>(&gone), Ref<Animator>(&idle)};
    // Destroyed after it was listed, so its reference yields null when the transition begins. It
    // sits between the other two, so the request seen on idle proves that the loop goes on past
    // it.
    DestroyImmediate(&gone.gameObject());
    scene.Done();
    player.RunFrame();
    go.Trigger();
    player.RunFrame();
    EXPECT_EQ(fader.triggerRequests(), std::vector<std::string>{"Hide"});
    EXPECT_EQ(idle.triggerRequests(), std::vector<std::string>{"Hide"});
    EXPECT_TRUE(a.isTransitioning());
    // The fade starts with the animator's step in that frame and lasts four quarter-second steps.
    player.RunFrames(3);
    EXPECT_EQ(scene.machine->currentState(), &a) << "the fade has not played through yet";
    EXPECT_TRUE(fader.IsPlaying("FadeOut"));
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &b);
}

TEST_F(Transitions, AnAnimatedTransitionWithNothingToWaitForCompletesInTheStepThatChoseIt) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    auto& branch = scene.AddBranch(a, &b);
    auto& anim = MachineScene::Add<T::AnimatedTransition>(branch);
    anim.m_Trigger = "Hide";
    scene.Done();
    // With no condition on the branch and no animators listed, OnBegin has nothing to watch and
    // completes at once, so one frame is enough to reach B.
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &b);
}

}  // namespace
