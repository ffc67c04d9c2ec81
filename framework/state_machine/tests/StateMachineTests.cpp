/*
 * Drives state machines in a headless player and checks how they find their states, choose
 * branches, start, stop, change state and report trouble. Probes write labelled lines into one
 * shared journal, so a test can compare the exact order of steps, while EventCounter counts the
 * machine's signals and LogCapture holds its messages. A test builds its scene, calls Done and
 * usually runs one frame, in which an auto-starting machine initialises, begins its first state
 * and takes its first step. Where only later steps matter, the journal is cleared after that
 * frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "framework/state_machine/conditions/TriggeredCondition.h"
#include "framework/state_machine/state_events/OnStateTriggerEvent.h"
#include "framework/state_machine/tests/MachineKit.h"

using namespace Engine;
using namespace MachineKit;
using ::testing::ElementsAre;

namespace {

struct Machines : ::testing::Test {
    HeadlessPlayer player;
    // The helpers below give this same journal to each probe they make, so lines from different
    // objects stand in the order in which they happened.
    Journal j = NewJournal();
    LogCapture log;

    // The condition's verdict is whatever wanted says. It is false unless asked for, so a probed
    // branch holds its state until the test sets the field through the returned reference.
    ProbeCondition& Probe(SM::Branch& b, const std::string& label, bool wanted = false) {
        auto& c = MachineScene::Add<ProbeCondition>(b);
        c.journal = j;
        c.label = label;
        c.wanted = wanted;
        return c;
    }
    // The object may be a state's or a branch's; events on either take part in the state's begin
    // and end. Add them before the machine initialises, which is when it collects them.
    ProbeEvent& Event(GameObject& o, const std::string& label) {
        auto& e = o.AddComponent<ProbeEvent>();
        e.journal = j;
        e.label = label;
        return e;
    }
};

// Initialisation walks the tree from the machine's object, depth first and in child order, and
// hands out ids from 0 as states turn up. A state whose object carries a machine of its own is
// still found, but nothing below it is.
TEST_F(Machines, StateSearchFollowsDepthAndStopsAtNestedMachinesWithIdsInDiscoveryOrder) {
    // Depth 1 sees just the direct children, so Deep, which lies under Group, is missed. Depth 2
    // reaches Deep but not Deeper, which is four levels down. Depth 0 sets no limit.
    // HiddenByNested appears in none of them.
    struct Case {
        int depth;
        std::vector<std::string> expected;  // object names by id
    } cases[] = {
        {1, {"A", "A", "Nested"}},
        {2, {"A", "A", "Deep", "Nested"}},
        {0, {"A", "A", "Deep", "Deeper", "Nested"}},
    };
    for (auto& c : cases) {
        MachineScene scene(player.runtime());
        // If the machine started, it would enter A and switch its object on again, and the check
        // that initialisation leaves the state objects off would fail.
        scene.machine->_AutoStart = false;
        scene.machine->_StateSearchDepth = c.depth;
        auto& a = scene.AddState("A");
        a.gameObject().AddComponent<SM::State>();  // a second state on the same object
        auto& group = scene.root->CreateChild("Group");
        auto& deep = scene.AddState("Deep", &group);
        scene.AddState("Deeper", &deep.gameObject().CreateChild("Holder"));
        auto& nested = scene.AddState("Nested");
        nested.gameObject().AddComponent<SM::StateMachine>()._AutoStart = false;
        scene.AddState("HiddenByNested", &nested.gameObject());
        scene.Done();
        scene.machine->Initialize();
        std::vector<std::string> found;
        // Ids have no gaps here, and GetState gives null for the first id past the end, which ends
        // the loop.
        for (int id = 0; scene.machine->GetState(id); ++id) found.push_back(scene.machine->GetState(id)->gameObject().name());
        EXPECT_EQ(found, c.expected) << "depth " << c.depth;
        EXPECT_FALSE(a.gameObject().activeSelf()) << "initialisation switches the state objects off";
        DestroyImmediate(scene.root);
    }
}

// Both branches are satisfied in the same step, so the order in which they were added decides. The
// search does not break off at the winner: the later branch's condition still gets its one update.
TEST_F(Machines, TheFirstSatisfiedBranchWinsAndLaterBranchesAreStillUpdated) {
    MachineScene scene(player.runtime());
    auto& start = scene.AddState("Start");
    auto& first = scene.AddState("First");
    auto& second = scene.AddState("Second");
    auto& early = Probe(scene.AddBranch(start, &first), "early", true);
    auto& late = Probe(scene.AddBranch(start, &second), "late", true);
    scene.Done();
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &first);
    EXPECT_EQ(early.updates, 1);
    EXPECT_EQ(late.updates, 1) << "the branch after the selected one is updated in the same step";
}

// The verdict is worked out after all conditions have been updated, so neither mode stops early at
// a condition that already settles it.
TEST_F(Machines, ConditionSetVerdictByMode) {
    using Mode = SM::ConditionSet::ConditionSatisfactionMode;
    // All needs each verdict to be true and Any needs one. An unknown mode is not satisfied even
    // if every condition is. An empty set is satisfied in both modes, which is what makes a branch
    // without conditions pass at once.
    struct Case {
        Mode mode;
        std::vector<bool> verdicts;
        bool expected;
    } cases[] = {
        {Mode::All, {true, false, true}, false},
        {Mode::All, {true, true}, true},
        {Mode::Any, {false, true, false}, true},
        {Mode::Any, {false, false}, false},
        {static_cast<Mode>(7), {true, true}, false},
        {Mode::All, {}, true},
        {Mode::Any, {}, true},
    };
    for (auto& c : cases) {
        auto& o = GameObject::Create("Set");
        auto& set = o.AddComponent<SM::ConditionSet>();
        set._ConditionalMode = c.mode;
        std::vector<ProbeCondition*> probes;
        for (bool v : c.verdicts) {
            probes.push_back(&o.AddComponent<ProbeCondition>());
            probes.back()->wanted = v;
        }
        // Comes after the probes are added, because this is when the set collects the conditions
        // on its object.
        set.Initialize();
        set.UpdateConditions(nullptr);
        EXPECT_EQ(set.areConditionsSatisfied(), c.expected) << "mode " << static_cast<int>(c.mode);
        for (auto* p : probes) EXPECT_EQ(p->updates, 1) << "no condition is skipped";
        DestroyImmediate(&o);
    }
}

// The branch to B has an empty condition set, which counts as satisfied. One frame is therefore
// enough to initialise, begin A, take the first step and arrive in B.
TEST_F(Machines, AStateWhoseFirstBranchIsEmptyLeavesOnItsFirstStep) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    scene.AddBranch(a, &b);
    // Holds the machine in B. With an empty branch here too, B would be left again on its own
    // first step.
    Probe(scene.AddBranch(b, &a), "back");
    scene.Done();
    player.RunFrame();
    EXPECT_EQ(scene.machine->currentState(), &b);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_TRUE(b.gameObject().activeSelf());
}

// A terminal branch has no next state, so taking it shuts the machine down. The state it was taken
// from stays on record as the shut-down state, while the current state is cleared.
TEST_F(Machines, ATerminalBranchEndsTheRunAndRecordsTheStateItLeft) {
    MachineScene scene(player.runtime());
    auto& only = scene.AddState("Only");
    scene.AddTerminal(only);
    // Has to subscribe before the first frame, since the run both starts and stops within it.
    EventCounter events(*scene.machine);
    scene.Done();
    player.RunFrame();
    EXPECT_EQ(events.started, 1);
    EXPECT_EQ(events.stopped, 1);
    EXPECT_EQ(scene.machine->shutDownState(), &only);
    EXPECT_EQ(scene.machine->currentStateId(), SM::StateMachine::NO_STATE);
    EXPECT_FALSE(scene.machine->isStarted());
    EXPECT_FALSE(only.gameObject().activeSelf());
    // Auto start applies once. A machine that has finished does not begin again by itself in later
    // frames.
    player.RunFrames(3);
    EXPECT_EQ(events.stopped, 1);
}

// Going from a state to itself is a full change and not a shortcut: the end steps run, the object
// is switched off and on, and the begin steps run, with the same state named as both origin and
// destination.
TEST_F(Machines, ReenteringTheCurrentStateEndsAndBeginsItAgain) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    Probe(scene.AddBranch(a, &a), "stay");
    Event(a.gameObject(), "A");
    scene.Done();
    player.RunFrame();
    // Drops the lines from initialisation and the first entry into A, so the list below holds
    // nothing but the steps of the change.
    j->clear();
    scene.machine->SetState(a.id());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Entering a state from the same state."));
    EXPECT_THAT(*j, ElementsAre("A.event.OnEnd(to A)", "stay.cond.OnEnd", "A.OnDisable", "A.OnEnable", "stay.cond.OnBegin",
                                "A.event.OnBegin(from A)"));
    EXPECT_EQ(scene.machine->currentState(), &a);
}

// Fixes the order other code may build on. At the beginning the object is switched on first, then
// conditions begin, then the state's events and then the branch's. At the end the events go first,
// then the conditions, and the object is switched off last.
TEST_F(Machines, AChangeOfStateRunsEndAndBeginStepsInOrder) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    auto& toB = scene.AddBranch(a, &b);
    Probe(toB, "toB", true);
    auto& t = MachineScene::Add<ProbeTransition>(toB);
    t.journal = j;
    t.label = "toB";
    // The transition is finished as soon as it begins, so the whole change fits into the single
    // frame that the journal covers.
    t.completeOnBegin = true;
    Event(a.gameObject(), "A");
    Event(toB.gameObject(), "toB");
    Probe(scene.AddBranch(b, &a), "toA");
    Event(b.gameObject(), "B");
    scene.Done();
    // Clears what was written while the scene was being built; the expected list starts with the
    // machine's own initialisation.
    j->clear();
    player.RunFrame();
    // Initialisation switches both state objects off; the run begins in A; the first step takes A's branch.
    EXPECT_THAT(*j, ElementsAre("A.OnDisable", "toB.OnDisable", "B.OnDisable",                             // initialise
                                "A.OnEnable", "toB.OnEnable", "toB.cond.OnBegin", "A.event.OnBegin(from none)",
                                "toB.event.OnBegin(from none)",                                           // begin in A
                                "toB.transition.OnBegin",                                                 // step
                                "toB.transition.OnEnd", "A.event.OnEnd(to B)", "toB.event.OnEnd(to B)",
                                "toB.cond.OnEnd", "A.OnDisable", "toB.OnDisable",                         // end A
                                "B.OnEnable", "toA.cond.OnBegin", "B.event.OnBegin(from A)"));            // begin B
    // An event can tell which branch it sits on. One on the state's object belongs to no branch
    // and reads null.
    EXPECT_EQ(toB.gameObject().GetComponent<ProbeEvent>()->parentBranch(), &toB);
    EXPECT_EQ(a.gameObject().GetComponent<ProbeEvent>()->parentBranch(), nullptr);
}

// Three bad requests are made in turn: an id that does not exist, a null state and a state of
// another machine. Each one stops the run and leaves its reason in error, so Begin has to be
// called in between and stopped is raised three times in all.
TEST_F(Machines, AnUnknownOrForeignStateIsAFatalErrorThatStopsTheRun) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    Probe(scene.AddBranch(a, &a), "stay");
    EventCounter events(*scene.machine);
    MachineScene other(player.runtime(), "Other");
    other.machine->_AutoStart = false;
    auto& foreign = other.AddState("Foreign");
    other.Done();
    scene.Done();
    player.RunFrame();

    scene.machine->SetState(9);
    EXPECT_EQ(scene.machine->error(), "State with id 9 does not exist!");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "State with id 9 does not exist!"));
    EXPECT_FALSE(scene.machine->isStarted());
    EXPECT_EQ(events.stopped, 1);
    EXPECT_FALSE(a.gameObject().activeSelf());

    scene.machine->Begin();
    scene.machine->SetState(static_cast<SM::State*>(nullptr));
    EXPECT_EQ(scene.machine->error(), "The provided state is null.");

    scene.machine->Begin();
    // Foreign has the id 0 in its own machine, just as A has here, so the check has to compare the
    // state objects and not their ids.
    scene.machine->SetState(&foreign);
    std::string expected = "The provided state does not match any of state machine's states.\n"
                           "Provided state: Other/Foreign [State] [" +
                           std::to_string(foreign.GetInstanceID()) + "]\nState machine: Machine";
    EXPECT_EQ(scene.machine->error(), expected);
    EXPECT_EQ(events.stopped, 3);
}

// Whoever waits for a run has to hear of its end even if it failed on entry. Started is therefore
// raised only once the start state has been entered, while stopped is raised either way.
TEST_F(Machines, AStartStateTheMachineDoesNotOwnReportsTheRunAsStoppedNotStarted) {
    MachineScene scene(player.runtime());
    scene.machine->_AutoStart = false;
    scene.AddState("A");
    MachineScene other(player.runtime(), "Other");
    other.machine->_AutoStart = false;
    auto& foreign = other.AddState("Foreign");
    other.Done();
    scene.Done();
    EventCounter events(*scene.machine);
    // Initialises the machine without starting it. Without this frame, Begin would just warn that
    // the machine is not initialised, and the failure under test would not be reached.
    player.RunFrame();
    scene.machine->Begin(&foreign);
    EXPECT_FALSE(scene.machine->isStarted());
    EXPECT_FALSE(scene.machine->error().empty());
    EXPECT_EQ(events.started, 0) << "a run that failed to enter its start state never started";
    EXPECT_EQ(events.stopped, 1) << "whoever waits for the run hears that it has ended";
}

// Each run leaves one outcome and the next Begin clears it. The first run ends in an error, the
// second ends through the terminal branch and records A, and the third starts with neither.
TEST_F(Machines, ANewRunForgetsTheOutcomeOfTheLastOne) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& finish = Probe(scene.AddTerminal(a), "finish");
    scene.Done();
    player.RunFrame();
    scene.machine->SetState(42);
    ASSERT_FALSE(scene.machine->error().empty());
    scene.machine->Begin();
    EXPECT_EQ(scene.machine->error(), "");
    finish.wanted = true;
    player.RunFrame();
    EXPECT_EQ(scene.machine->shutDownState(), &a);
    EXPECT_EQ(scene.machine->error(), "");
    finish.wanted = false;
    scene.machine->Begin();
    EXPECT_EQ(scene.machine->shutDownState(), nullptr);
}

// A machine that is switched off does not pause. Its state gets the normal end steps with no next
// state, and switching it on again begins a new run in the initial state, here A, although B was
// current before.
TEST_F(Machines, DisablingEndsTheRunAndEnablingStartsANewOneInTheInitialState) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    Probe(scene.AddBranch(a, &b), "toB");
    Probe(scene.AddBranch(b, &a), "toA");
    Event(b.gameObject(), "B");
    EventCounter events(*scene.machine);
    scene.Done();
    player.RunFrame();
    scene.machine->SetState(b.id());
    j->clear();
    scene.machine->SetEnabled(false);
    EXPECT_THAT(*j, ElementsAre("B.event.OnEnd(to none)", "toA.cond.OnEnd", "B.OnDisable"));
    EXPECT_EQ(events.stopped, 1);
    EXPECT_EQ(scene.machine->shutDownState(), nullptr) << "a disabled machine did not shut down through a branch";
    scene.machine->SetEnabled(true);
    EXPECT_EQ(scene.machine->currentState(), &a);
    EXPECT_EQ(events.started, 2);

    // A run begun in another state makes that the state later runs start in.
    scene.machine->ShutDown();
    // Begin with a state both starts there and makes it the initial state. The restart below
    // therefore lands in B and not in A. Switching the whole object off and on works like
    // disabling and enabling the component.
    scene.machine->Begin(&b);
    scene.root->SetActive(false);
    scene.root->SetActive(true);
    EXPECT_EQ(scene.machine->currentState(), &b);
}

// One call comes before the machine is initialised and one after, with no run in either case, so
// there is nothing to end and stopped must stay silent.
TEST_F(Machines, ShuttingDownAMachineThatNeverStartedRaisesNothing) {
    MachineScene scene(player.runtime());
    scene.machine->_AutoStart = false;
    scene.AddState("A");
    scene.Done();
    EventCounter events(*scene.machine);
    scene.machine->ShutDown();
    player.RunFrame();
    scene.machine->ShutDown();
    EXPECT_EQ(events.stopped, 0);
    EXPECT_EQ(events.initialized, 1);
}

// Walks through the machine's life and makes the wrong call at each stage: before initialisation,
// before a start and during a run. In contrast to a bad state during a run, these calls leave
// error empty and do not stop anything.
TEST_F(Machines, CallsAtTheWrongTimeOnlyWarn) {
    MachineScene scene(player.runtime());
    scene.machine->_AutoStart = false;
    auto& a = scene.AddState("A");
    Probe(scene.AddBranch(a, &a), "stay");
    scene.Done();
    auto& m = *scene.machine;
    m.SetState(0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot set state to 0 as this state machine has not been fully initialised yet!"));
    m.Begin();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "This state machine has not been initialised yet and thus cannot be started."));
    player.RunFrame();
    m.SetState(0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The state machine has not been started yet."));
    // The cast picks the overload that takes a state pointer. Passing null here means there is no
    // state to begin in, so the machine stays idle.
    m.Begin(static_cast<SM::State*>(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Initial state has not been set, the state machine will not be started."));
    m.Begin();
    // The second call is refused and the run begun by the first goes on untouched.
    m.Begin();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "The state machine has already been started and will need to be shut down before it can be restarted."));
    EXPECT_EQ(m.error(), "");
    EXPECT_TRUE(m.isStarted());
}

// The throwing subscriber is added first on purpose. Had the exception stopped the round, the
// second subscriber would not have been called, nor would the machine have been left running.
TEST_F(Machines, AThrowingSubscriberIsLoggedAndTheOthersAndTheRunGoOn) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    Probe(scene.AddBranch(a, &a), "stay");
    bool laterHeard = false;
    scene.machine->started.Subscribe([] { throw std::runtime_error("subscriber broke"); });
    scene.machine->started.Subscribe([&] { laterHeard = true; });
    scene.Done();
    player.RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error occurred while invoking event: subscriber broke"));
    EXPECT_TRUE(laterHeard);
    EXPECT_TRUE(scene.machine->isStarted());
    EXPECT_EQ(scene.machine->currentState(), &a);
}

// Initialising again has to close the old run before the states are collected anew, or B would be
// left switched on without its end steps. No frame runs after the call, so the fresh run in A is
// begun by Initialize itself.
TEST_F(Machines, InitialisingARunningMachineEndsItsRunFirst) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    Probe(scene.AddBranch(a, &b), "toB");
    Probe(scene.AddBranch(b, &a), "toA");
    Event(b.gameObject(), "B");
    EventCounter events(*scene.machine);
    scene.Done();
    player.RunFrame();
    scene.machine->SetState(b.id());
    j->clear();
    scene.machine->Initialize();
    EXPECT_EQ(j->front(), "B.event.OnEnd(to none)") << "the current state gets its end steps";
    EXPECT_EQ(events.stopped, 1);
    EXPECT_EQ(scene.machine->currentState(), &a) << "auto start begins a fresh run";
    EXPECT_FALSE(b.gameObject().activeSelf());
}

// Each block gives its machine a name of its own, because one log capture serves all three and the
// messages name objects by their path.
TEST_F(Machines, BrokenLayoutsLeaveTheMachineUninitialised) {
    {
        MachineScene scene(player.runtime(), "NoSet");
        auto& a = scene.AddState("A");
        auto& o = a.gameObject().CreateChild("Bare");
        // The branch is put together by hand because its object is meant to lack the condition
        // set. One such branch is enough to keep the whole machine from initialising.
        a._Branches.emplace_back(&o.AddComponent<SM::Branch>());
        scene.Done();
        player.RunFrame();
        EXPECT_FALSE(scene.machine->isInitialized());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Branch (at 'NoSet/A/Bare') has no ConditionSet on its object."));
        scene.machine->Begin();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "This state machine has not been initialised yet and thus cannot be started."));
    }
    {
        MachineScene scene(player.runtime(), "Clash");
        // With automatic ids both states would get different numbers and the clash could not
        // occur. With it off, the ids below are used as given, and the state found second is the
        // one reported.
        scene.machine->_AutoAssignStateIds = false;
        scene.AddState("A")._Id = 4;
        scene.AddState("B")._Id = 4;
        scene.Done();
        player.RunFrame();
        EXPECT_FALSE(scene.machine->isInitialized());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "State (at 'Clash/B') has the id 4, which the state at 'Clash/A' already has."));
    }
    {
        MachineScene scene(player.runtime(), "Lonely");
        scene.machine->_AutoStart = false;
        scene.AddState("A");
        scene.Done();
        player.RunFrame();
        EXPECT_TRUE(scene.machine->isInitialized()) << "a state without branches is only warned about";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "BranchingState (at 'Lonely/A') has no branches assigned."));
    }
}

// The probe's update count stands for the machine's steps, since its condition is updated once in
// each step and its branch is never taken.
TEST_F(Machines, TheUpdateCycleChoosesTheEngineStepThatDrivesTheMachine) {
    using Cycle = SM::StateMachine::UpdateCycle;
    // Fixed steps of 1/120 s come twice per frame here, giving 8 in four frames, and none at time
    // scale 0 because they follow scaled time. Stepping by frame ignores the time scale and stays
    // at 4. A cycle value outside the enumeration is driven by no engine step.
    struct Case {
        Cycle cycle;
        float timeScale;
        int stepsInFourFrames;
    } cases[] = {
        {Cycle::EveryFrame, 1, 4}, {Cycle::LateFrame, 1, 4}, {Cycle::FixedStep, 1, 8},
        {Cycle::FixedStep, 0, 0},  {Cycle::EveryFrame, 0, 4}, {static_cast<Cycle>(5), 1, 0},
    };
    player.runtime().SetFixedDeltaTime(1.0 / 120);
    for (auto& c : cases) {
        MachineScene scene(player.runtime());
        scene.machine->_UpdateCycle = c.cycle;
        auto& a = scene.AddState("A");
        auto& probe = Probe(scene.AddBranch(a, &a), "stay");
        scene.Done();
        player.runtime().SetTimeScale(c.timeScale);
        player.RunFrames(4);
        EXPECT_EQ(probe.updates, c.stepsInFourFrames) << "cycle " << static_cast<int>(c.cycle) << " scale " << c.timeScale;
        // The runtime outlives the case, so a scale of 0 would otherwise carry over into the next
        // one.
        player.runtime().SetTimeScale(1);
        DestroyImmediate(scene.root);
    }
}

// The nested machine is driven purely by its object being switched on and off with the outer
// state. Its first visit takes one frame more than later ones, because it still has to have its
// own first frame before it can start.
TEST_F(Machines, ANestedMachineOnAStateObjectRunsExactlyWhileItsStateIsCurrent) {
    MachineScene outer(player.runtime(), "Outer");
    auto& host = outer.AddState("Host");
    auto& other = outer.AddState("Other");
    auto& leave = Probe(outer.AddBranch(host, &other), "leave");
    auto& back = Probe(outer.AddBranch(other, &host), "back");
    auto& inner = host.gameObject().AddComponent<SM::StateMachine>();
    auto& innerState = host.gameObject().CreateChild("Inner").AddComponent<SM::State>();
    inner._InitialState = &innerState;
    // The outer scene serves just as a builder here. The branch leaves an inner state, so it
    // belongs to the nested machine's graph.
    Probe(outer.AddBranch(innerState, &innerState, "InnerLoop"), "innerLoop");
    // Saved inactive, as scenes save state objects: nothing on them wakes before their state begins.
    host.gameObject().SetActive(false);
    other.gameObject().SetActive(false);
    outer.Done();

    player.RunFrame();  // the outer machine starts in Host; the nested machine wakes and has its first frame next
    EXPECT_TRUE(inner.HasAwoken());
    EXPECT_FALSE(inner.isStarted());
    // Host and Other have the ids 0 and 1, so an id 2 would mean that the outer machine had taken
    // in the inner state.
    EXPECT_EQ(outer.machine->GetState(2), nullptr) << "the nested machine's states are its own";
    player.RunFrame();
    EXPECT_TRUE(inner.isStarted());
    EXPECT_EQ(inner.currentState(), &innerState);

    leave.wanted = true;
    player.RunFrame();
    EXPECT_EQ(outer.machine->currentState(), &other);
    EXPECT_FALSE(inner.isStarted()) << "the state's end switches the nested machine off";
    // Lowered before the way back. Otherwise Host would be left again as soon as its branch was
    // checked, and the nested machine would be switched off with it.
    leave.wanted = false;
    back.wanted = true;
    player.RunFrame();
    EXPECT_EQ(outer.machine->currentState(), &host);
    EXPECT_TRUE(inner.isStarted()) << "later visits start it as the state begins";
}

// The machine is switched off in the middle of its own change from A to B. The stop has to finish
// the end of A that is already under way and not run it a second time, and the change must not go
// on to B afterwards. A's steps still name B as the next state, since that was the plan when they
// began.
TEST_F(Machines, AnEndStepThatSwitchesTheMachineOffEndsTheStateOnceAndBeginsNothing) {
    MachineScene scene(player.runtime());
    auto& a = scene.AddState("A");
    auto& b = scene.AddState("B");
    auto& go = Probe(scene.AddBranch(a, &b), "go");
    Probe(scene.AddBranch(b, &a), "back");
    Event(a.gameObject(), "A");
    Event(b.gameObject(), "B");
    // As A ends, a bound callback switches the whole machine off.
    a.gameObject().AddComponent<SM::StateEvents::OnStateTriggerEvent>()._OnStateEnd.AddPersistent(
        Ref<Object>(scene.root), "SetActive", false);
    EventCounter events(*scene.machine);
    scene.Done();
    player.RunFrame();
    j->clear();
    go.wanted = true;
    // This frame takes the branch, ends A and, through the bound callback, deactivates the
    // machine's own object while the step is still running.
    player.RunFrame();
    EXPECT_EQ(std::count(j->begin(), j->end(), "A.event.OnEnd(to B)"), 1);
    EXPECT_EQ(std::count(j->begin(), j->end(), "go.cond.OnEnd"), 1);
    EXPECT_EQ(std::count(j->begin(), j->end(), "B.event.OnBegin(from A)"), 0) << "a stopped machine begins no state";
    EXPECT_EQ(events.stopped, 1);
    EXPECT_FALSE(scene.machine->isStarted());
    EXPECT_EQ(scene.machine->currentStateId(), SM::StateMachine::NO_STATE);
    EXPECT_FALSE(b.gameObject().activeSelf());
}

// A state event that runs an action as its state ends.
class OnEndDo : public SM::StateEvents::AStateEventHandler {
public:
    std::function<void()> action;
    void OnBegin(SM::State*, SM::State*) override {}
    void OnEnd(SM::State*, SM::State*) override {
        // Does nothing until an action is set; calling an empty std::function would throw.
        if (action) action();
    }
};

// Both ways of stopping from within an end step must let the remaining end steps run and raise
// stopped last. They differ in when the state's components go dark: a shutdown switches the object
// off after the end steps, a deactivation does so at once.
TEST_F(Machines, AnEndStepThatSwitchesTheMachineOffLetsTheStateEndInOrderBeforeTheMachineStops) {
    struct Case {
        const char* how;
        bool deactivate;  // deactivate the machine's object, else shut the machine down
        std::vector<std::string> after;  // what follows the switch, in order
    } cases[] = {
        {"shut down", false, {"A2.event.OnEnd(to B)", "go.cond.OnEnd", "A.OnDisable", "A2.OnDisable", "stopped"}},
        // Deactivating the object switches the state's components off at once; the state's
        // remaining end steps still come before the machine reports that it stopped.
        {"deactivated", true, {"A.OnDisable", "A2.OnDisable", "A2.event.OnEnd(to B)", "go.cond.OnEnd", "stopped"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        j->clear();
        MachineScene scene(player.runtime(), c.how);
        auto& a = scene.AddState("A");
        auto& b = scene.AddState("B");
        auto& go = Probe(scene.AddBranch(a, &b), "go");
        Probe(scene.AddBranch(b, &a), "back");
        Event(a.gameObject(), "A");
        // Sits between the events A and A2, which end in the order they were added. So A has ended
        // before the switch, while A2 and the condition still have to end after it.
        auto& off = a.gameObject().AddComponent<OnEndDo>();
        Event(a.gameObject(), "A2");
        Event(b.gameObject(), "B");
        SM::StateMachine* machine = scene.machine;
        GameObject* root = scene.root;
        // The marker is written before the switch itself, so the journal can be cut there into
        // what came before and what followed.
        off.action = [&, machine, root] {
            j->push_back("switch off");
            if (c.deactivate) root->SetActive(false);
            else machine->ShutDown();
        };
        // Puts the signal into the same journal as the probes, which makes its place after the
        // last end step visible.
        machine->stopped.Subscribe([this] { j->push_back("stopped"); });
        scene.Done();
        player.RunFrame();
        j->clear();
        go.wanted = true;
        player.RunFrame();
        auto from = std::find(j->begin(), j->end(), "switch off");
        ASSERT_NE(from, j->end());
        // Exactly one end step comes before the switch. Together with the list after it, this
        // shows that no step is repeated or lost.
        EXPECT_EQ(std::vector<std::string>(j->begin(), from), (std::vector<std::string>{"A.event.OnEnd(to B)"}));
        EXPECT_EQ(std::vector<std::string>(from + 1, j->end()), c.after);
        EXPECT_FALSE(machine->isStarted());
        EXPECT_EQ(machine->currentStateId(), SM::StateMachine::NO_STATE);
        EXPECT_FALSE(a.gameObject().activeSelf());
        EXPECT_FALSE(b.gameObject().activeSelf());
        DestroyImmediate(root);
    }
}

// Adds nothing to its base; it exists to be a different class that is still a kind of
// TriggeredCondition.
class SpecialTrigger : public SM::Conditions::TriggeredCondition {};

// The lookup goes by the exact class and not by inheritance. With just the derived trigger
// present, asking for the base class finds nothing, while asking for the derived class finds it.
TEST_F(Machines, HasConditionMatchesTheExactClassOnly) {
    auto& o = GameObject::Create("Set");
    auto& set = o.AddComponent<SM::ConditionSet>();
    auto& special = o.AddComponent<SpecialTrigger>();
    set.Initialize();
    EXPECT_FALSE(set.HasCondition<SM::Conditions::TriggeredCondition>());
    EXPECT_EQ(set.GetCondition<SpecialTrigger>(), &special);
    auto& plain = o.AddComponent<SM::Conditions::TriggeredCondition>();
    // This condition was added to the object after Initialize, so the set does not know it yet.
    // The second call is ignored as a duplicate, which leaves two entries: the special trigger and
    // the plain one.
    set.AddCondition(&plain);
    set.AddCondition(&plain);
    EXPECT_EQ(set.conditions().size(), 2u);
    EXPECT_EQ(set.GetCondition<SM::Conditions::TriggeredCondition>(), &plain);
    // The result tells whether the condition was in the set, so the second removal gives false.
    EXPECT_TRUE(set.RemoveCondition(&plain));
    EXPECT_FALSE(set.RemoveCondition(&plain));
}

}  // namespace
