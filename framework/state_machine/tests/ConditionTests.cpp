/*
 * Checks the conditions that let a branch be taken: triggers, counted triggers, timers, object
 * state and the two machine monitors. Most tests build a scene, close it with Done so that its
 * hooks can run, then alternate between poking a condition and running a frame, because a branch
 * is taken on the machine's step. The object-state test calls its conditions directly instead. One
 * player and one log capture serve a whole test, so the tests that loop over scenes destroy each
 * before the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/state_machine/conditions/GameObjectStateCondition.h"
#include "framework/state_machine/conditions/MonitorStateMachineCondition.h"
#include "framework/state_machine/conditions/ObjectiveCompleteCondition.h"
#include "framework/state_machine/conditions/TimedCondition.h"
#include "framework/state_machine/conditions/TriggeredCondition.h"
#include "framework/state_machine/conditions/TriggeredMultipleCondition.h"
#include "framework/state_machine/tests/MachineKit.h"

using namespace Engine;
using namespace MachineKit;
namespace C = TarnwickCore::StateMachine::Conditions;

namespace {

// Quarter-second frames add up exactly in 32-bit reals, so timer thresholds are crisp.
struct Conditions : ::testing::Test {
    HeadlessPlayer player{Frames(0.25)};
    LogCapture log;
};

TEST_F(Conditions, ATriggerCountsOnlyWhileItsStateIsCurrent) {
    MachineScene scene(player.runtime());
    // AddState makes the first state added the initial one, so this machine begins in Idle; the
    // other tests rely on the same order.
    auto& idle = scene.AddState("Idle");
    auto& menu = scene.AddState("Menu");
    auto& open = MachineScene::Add<C::TriggeredCondition>(scene.AddBranch(idle, &menu));
    auto& close = MachineScene::Add<C::TriggeredCondition>(scene.AddBranch(menu, &idle));
    scene.Done();
    player.RunFrame();

    close.Trigger();  // Menu is not current: its next begin undoes this
    open.Trigger();
    EXPECT_EQ(scene.machine->currentState(), &idle) << "taken on the machine's next step, not at once";
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &menu);
    // Three more frames show that the early close.Trigger() was dropped: had it survived Menu's
    // begin, the machine would have left Menu.
    player.RunFrames(3);
    EXPECT_EQ(scene.machine->currentState(), &menu);
    close.Trigger();
    close.Detrigger();
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &menu);
}

TEST_F(Conditions, AMultipleTriggerNeedsItsCountWithinOneVisit) {
    MachineScene scene(player.runtime());
    auto& wait = scene.AddState("Wait");
    auto& done = scene.AddState("Done");
    auto& knocks = MachineScene::Add<C::TriggeredMultipleCondition>(scene.AddBranch(wait, &done));
    knocks._CountToTrigger = 3;
    auto& back = MachineScene::Add<C::TriggeredCondition>(scene.AddBranch(done, &wait));
    scene.Done();
    player.RunFrame();
    knocks.Trigger();
    knocks.Trigger();
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &wait);
    // Two knocks are already counted. Without the reset, the next two would make four and pass the
    // three needed; with it they make two, and the third knock below completes the count.
    knocks.Detrigger();
    knocks.Trigger();
    knocks.Trigger();
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &wait) << "Detrigger starts the count again";
    knocks.Trigger();
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &done);
    back.Trigger();
    player.RunFrame();
    // One knock on a fresh visit counts as 1 of 3; if the earlier three were kept, it would be the
    // fourth and the branch would be taken.
    knocks.Trigger();
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &wait) << "a new visit starts from no knocks";
}

TEST_F(Conditions, TheShorterTimerWinsWhateverItsPlaceInTheList) {
    MachineScene scene(player.runtime());
    auto& start = scene.AddState("Start");
    auto& slow = scene.AddState("Slow");
    auto& fast = scene.AddState("Fast");
    // The 3 s branch comes first in the list, but after 1 s only the second branch is satisfied,
    // so its later place does not hold it back.
    MachineScene::Add<C::TimedCondition>(scene.AddBranch(start, &slow)).m_Duration = 3;
    auto& quick = MachineScene::Add<C::TimedCondition>(scene.AddBranch(start, &fast));
    quick.m_Duration = 1;
    scene.Done();
    player.RunFrames(4);  // steps at 0.25, 0.5, 0.75, 1.0 s of the state
    EXPECT_EQ(scene.machine->currentState(), &fast);
}

TEST_F(Conditions, TimersCountOnTheClockTheirModeChooses) {
    using Mode = C::TimedCondition::TimeMode;
    // Worked with a duration of 1 s and quarter-second frames: at scale 0.5 a frame adds 0.125 s,
    // so 8 frames are needed; at scale 0 normal time stands still while unscaled time still takes
    // 4. Physics mode adds the fixed step of 0.1 s per frame whatever the scale, hence 10.
    struct Case {
        Mode mode;
        float timeScale;
        int framesToFire;  // -1: never within the frames run
    } cases[] = {
        {Mode::Normal, 1, 4},    {Mode::Normal, 0.5f, 8}, {Mode::Normal, 0, -1},
        {Mode::Unscaled, 0, 4},  {Mode::Physics, 1, 10},  {Mode::Physics, 0, 10},
    };
    player.runtime().SetFixedDeltaTime(0.1);
    for (auto& c : cases) {
        MachineScene scene(player.runtime());
        auto& a = scene.AddState("A");
        auto& b = scene.AddState("B");
        auto& timer = MachineScene::Add<C::TimedCondition>(scene.AddBranch(a, &b));
        timer.m_Duration = 1;
        timer.m_UpdateMode = c.mode;
        scene.Done();
        player.runtime().SetTimeScale(c.timeScale);
        int fired = -1;
        for (int frame = 1; frame <= 12 && fired < 0; ++frame) {
            player.RunFrame();
            if (scene.machine->currentState() == &b) fired = frame;
        }
        EXPECT_EQ(fired, c.framesToFire) << "mode " << static_cast<int>(c.mode) << " scale " << c.timeScale;
        // The scale lives in the shared runtime, and a machine left alive would go on stepping, so
        // both are cleared away before the next case.
        player.runtime().SetTimeScale(1);
        DestroyImmediate(scene.root);
    }
}

TEST_F(Conditions, AnUnknownTimeModeIsReportedRepairedAndAddsNothingThatStep) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    auto& timer = MachineScene::Add<C::TimedCondition>(scene.AddBranch(a, &b));
    timer.m_Duration = 1;
    timer.m_UpdateMode = static_cast<C::TimedCondition::TimeMode>(9);
    scene.Done();
    player.RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unsupported time mode. Falling back to normal time."));
    EXPECT_EQ(timer.m_UpdateMode, C::TimedCondition::TimeMode::Normal);
    EXPECT_EQ(timer.timer(), 0.0f);
    // The repairing step added nothing, so the full 1 s is still to come: four frames of 0.25 s,
    // five in all. The single log entry checked below shows that the repair sticks.
    player.RunFrames(4);
    EXPECT_EQ(scene.machine->currentState(), &b);
    EXPECT_EQ(log.Count("Unsupported time mode. Falling back to normal time."), 1);
}

TEST_F(Conditions, ObjectStateConditionsFollowTheTargetOnEveryStep) {
    auto& parent = GameObject::Create("Parent");
    auto& target = parent.CreateChild("Target");
    auto& host = GameObject::Create("Host");
    auto& hidden = host.AddComponent<C::GameObjectStateCondition>();
    hidden.m_Target = &target;
    hidden.m_ExpectedActive = false;
    auto& shown = host.AddComponent<C::ObjectiveCompleteCondition>();
    shown.m_Target = &target;
    shown.m_ExpectedActive = true;
    // In the second row the target's own flag is on but its parent is off, and the target must
    // count as inactive. The last row returns to the first, showing that a verdict is not kept
    // once the target changes back.
    struct Step {
        bool parentActive, targetActive, hiddenSatisfied;
    } steps[] = {{true, true, false}, {false, true, true}, {true, false, true}, {true, true, false}};
    for (auto& s : steps) {
        parent.SetActive(s.parentActive);
        target.SetActive(s.targetActive);
        hidden.OnUpdate(nullptr);
        shown.OnUpdate(nullptr);
        EXPECT_EQ(hidden.isSatisfied(), s.hiddenSatisfied);
        EXPECT_EQ(shown.isSatisfied(), !s.hiddenSatisfied);
    }

    auto& orphan = host.AddComponent<C::GameObjectStateCondition>();
    // Updated twice so that the count of one below proves the error is logged once and not on
    // every step.
    orphan.OnUpdate(nullptr);
    orphan.OnUpdate(nullptr);
    EXPECT_FALSE(orphan.isSatisfied());
    EXPECT_EQ(log.Count("GameObjectStateCondition (at 'Host') has no target object; it stays unsatisfied."), 1);
}

// An outer machine whose Watch state monitors an inner machine through both monitor conditions,
// one branch each: Finished when the inner machine ends normally, Failed when it errors. Failed
// has a Retry trigger back to Watch. The inner machine runs Work -> Last -> (terminal).
struct MonitorRig {
    // Both scenes stay open until the references between them are set; only then is inner closed,
    // followed by outer.
    MachineScene inner;
    MachineScene outer;
    SM::State *work, *last, *watch, *finished, *failed;
    C::TriggeredCondition *toLast, *finish, *retry;
    C::StateMachineShutDownNormallyCondition* normally;
    C::StateMachineErroredCondition* errored;

    MonitorRig(Runtime& rt, bool manage, bool innerAutoStart) : inner(rt, "Inner"), outer(rt, "Outer") {
        inner.machine->_AutoStart = innerAutoStart;
        work = &inner.AddState("Work");
        last = &inner.AddState("Last");
        toLast = &MachineScene::Add<C::TriggeredCondition>(inner.AddBranch(*work, last));
        finish = &MachineScene::Add<C::TriggeredCondition>(inner.AddTerminal(*last));
        watch = &outer.AddState("Watch");
        finished = &outer.AddState("Finished");
        failed = &outer.AddState("Failed");
        normally = &MachineScene::Add<C::StateMachineShutDownNormallyCondition>(outer.AddBranch(*watch, finished));
        normally->m_StateMachine = inner.machine;
        // Only this one of the pair is told to manage the inner machine here; the flag is not
        // touched on the other.
        normally->m_ManageStateMachine = manage;
        errored = &MachineScene::Add<C::StateMachineErroredCondition>(outer.AddBranch(*watch, failed));
        errored->m_StateMachine = inner.machine;
        retry = &MachineScene::Add<C::TriggeredCondition>(outer.AddBranch(*failed, watch));
        inner.Done();
        outer.Done();
    }
    // The watcher goes first, so its conditions are gone before the machine they refer to.
    ~MonitorRig() {
        DestroyImmediate(outer.root);
        DestroyImmediate(inner.root);
    }
    std::string Current() const { return NameOf(outer.machine->currentState()); }
    // Takes two frames because the triggers cannot be given together: Last's begin would undo an
    // early finish.Trigger(), as the first test shows.
    void FinishInnerRun(HeadlessPlayer& player) {
        toLast->Trigger();
        player.RunFrame();
        finish->Trigger();
        player.RunFrame();
    }
};

TEST_F(Conditions, MonitorsSendTheWatcherOneWayOnANormalEndAndAnotherOnAFailure) {
    enum class How { Terminal, Fatal, Disabled };
    // With no expected final state a terminal end at Last is accepted; with Last it matches; with
    // Work the watcher stays in Watch, since a wrong final state is not an error either. A fatal
    // end leads to Failed with or without an expected state, and disabling the inner machine
    // counts as neither a normal end nor an error.
    struct Case {
        How how;
        int expected;  // 0 none, 1 the final state, 2 the other state
        const char* outcome;
    } cases[] = {
        {How::Terminal, 1, "Finished"}, {How::Terminal, 0, "Finished"}, {How::Terminal, 2, "Watch"},
        {How::Fatal, 1, "Failed"},      {How::Fatal, 0, "Failed"},      {How::Disabled, 0, "Watch"},
    };
    for (auto& c : cases) {
        MonitorRig rig(player.runtime(), false, true);
        if (c.expected == 1) rig.normally->m_ExpectedFinalState = rig.last;
        if (c.expected == 2) rig.normally->m_ExpectedFinalState = rig.work;
        player.RunFrame();
        ASSERT_TRUE(rig.inner.machine->isStarted());
        switch (c.how) {
            case How::Terminal: rig.FinishInnerRun(player); break;
            // Asking for an id that belongs to no state makes the run end as an error.
            case How::Fatal: rig.inner.machine->SetState(77); break;
            case How::Disabled: rig.inner.machine->SetEnabled(false); break;
        }
        player.RunFrame();
        EXPECT_EQ(rig.Current(), c.outcome) << "case " << static_cast<int>(c.how) << "/" << c.expected;
    }
}

TEST_F(Conditions, AManagedMachineRunsForTheVisitAndEachVisitIsJudgedByItsOwnRun) {
    MonitorRig rig(player.runtime(), true, false);
    EventCounter inner(*rig.inner.machine);
    player.RunFrame();
    EXPECT_TRUE(rig.inner.machine->isStarted()) << "the watching state begins the machine it manages";
    EXPECT_EQ(inner.started, 1);

    rig.inner.machine->SetState(77);  // the first run fails
    player.RunFrame();
    EXPECT_EQ(rig.Current(), "Failed");
    rig.retry->Trigger();
    player.RunFrame();
    EXPECT_EQ(rig.Current(), "Watch");
    EXPECT_EQ(inner.started, 2) << "a new visit starts a new run";
    rig.FinishInnerRun(player);  // the second run ends normally
    player.RunFrame();
    EXPECT_EQ(rig.Current(), "Finished") << "the first run's error must not spoil the second run's verdict";
    EXPECT_FALSE(rig.inner.machine->isStarted());
}

TEST_F(Conditions, AManagedMachineThatStartsItselfIsStartedOnceAndShutDownWhenTheVisitEnds) {
    MonitorRig rig(player.runtime(), true, true);
    EventCounter inner(*rig.inner.machine);
    // The inner machine's object is inactive, so only the managing condition can start it.
    rig.inner.root->SetActive(false);
    player.RunFrame();
    EXPECT_EQ(inner.started, 1);
    // The message shows that a second start was asked for and refused, which is why the counter
    // stays at one.
    EXPECT_EQ(log.Count("The state machine has already been started and will need to be shut down before it can be restarted."), 1);
    // Leaves Watch at once, with no frame in between, so the checks below prove that the inner
    // machine is shut down by the end of the visit itself and not on a later step.
    rig.outer.machine->SetState(rig.failed->id());
    EXPECT_FALSE(rig.inner.machine->isStarted());
    EXPECT_EQ(inner.stopped, 1);
}

TEST_F(Conditions, AMachineNestedOnTheWatchingStateIsJudgedAfreshOnEveryVisit) {
    MachineScene outer(player.runtime(), "Outer");
    auto& host = outer.AddState("Host");
    auto& finished = outer.AddState("Finished");
    auto& failed = outer.AddState("Failed");
    auto& ok = MachineScene::Add<C::StateMachineShutDownNormallyCondition>(outer.AddBranch(host, &finished));
    auto& bad = MachineScene::Add<C::StateMachineErroredCondition>(outer.AddBranch(host, &failed));
    auto& retry = MachineScene::Add<C::TriggeredCondition>(outer.AddBranch(failed, &host));
    // The nested machine lives on Host's object: it runs while Host is current.
    auto& nested = host.gameObject().AddComponent<SM::StateMachine>();
    auto& step = host.gameObject().CreateChild("Step").AddComponent<SM::State>();
    // AddState sets the initial state only for the scene's own machine, so the nested machine's
    // has to be set by hand.
    nested._InitialState = &step;
    auto& done = MachineScene::Add<C::TriggeredCondition>(outer.AddTerminal(step));
    ok.m_StateMachine = &nested;
    ok.m_ExpectedFinalState = &step;
    bad.m_StateMachine = &nested;
    outer.Done();
    player.RunFrame();
    ASSERT_TRUE(nested.isStarted());

    nested.SetState(5);  // the first run fails
    player.RunFrame();
    EXPECT_EQ(outer.machine->currentState(), &failed);
    EXPECT_FALSE(nested.isStarted());
    retry.Trigger();
    player.RunFrame();
    ASSERT_EQ(outer.machine->currentState(), &host);
    EXPECT_TRUE(nested.isStarted()) << "the nested machine starts again as its state begins";
    done.Trigger();
    // Two frames give the outer machine a step after the nested one has ended, whichever steps
    // first. Ending in Finished and not in Failed shows that the first run's error was not carried
    // over.
    player.RunFrames(2);
    EXPECT_EQ(outer.machine->currentState(), &finished);
}

}  // namespace
