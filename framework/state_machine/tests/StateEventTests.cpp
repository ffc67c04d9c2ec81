/*
 * Runs a small two-state machine in a headless player and checks what state events do to the
 * engine as their state begins and ends. The fixture builds states A and B, a log capture and a
 * player whose frames last 0.25 s, so waits and glides can be counted in frames. In the usual
 * course a test adds an event to A's object and sets its fields, then calls Start, Leave and
 * sometimes Return, and reads the outcome from the runtime, the log or the event. Events have to
 * be added before Start, because the machine collects them while it initialises.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "framework/frameworks/DDOLBeaconPattern.h"
#include "framework/frameworks/GameObjectGroup.h"
#include "framework/state_machine/Operations.h"
#include "framework/state_machine/conditions/TriggeredCondition.h"
#include "framework/state_machine/state_events/OnStateDestroyObject.h"
#include "framework/state_machine/state_events/OnStateInstantiate.h"
#include "framework/state_machine/state_events/OnStateInstantiatePrefab.h"
#include "framework/state_machine/state_events/OnStateLoadScene.h"
#include "framework/state_machine/state_events/OnStateLockScreenOrientation.h"
#include "framework/state_machine/state_events/OnStateLogOutput.h"
#include "framework/state_machine/state_events/OnStateManageGameObjectGroup.h"
#include "framework/state_machine/state_events/OnStateQuitApplication.h"
#include "framework/state_machine/state_events/OnStateRunStateMachine.h"
#include "framework/state_machine/state_events/OnStateSetTimescale.h"
#include "framework/state_machine/state_events/OnStateTriggerEvent.h"
#include "framework/state_machine/state_events/OnStateTriggerRemoteCondition.h"
#include "framework/state_machine/tests/MachineKit.h"

using namespace Engine;
using namespace MachineKit;
namespace C = TarnwickCore::StateMachine::Conditions;
namespace E = TarnwickCore::StateMachine::StateEvents;
namespace DDOL = TarnwickCore::Frameworks::DDOLBeaconPattern;

namespace {

// A machine with states A and B and a trigger each way; the events under test sit on A's object.
struct TwoStates {
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the four references below are all made from this scene.
    MachineScene scene;
    SM::State& a;
    SM::State& b;
    C::TriggeredCondition& leave;
    C::TriggeredCondition& back;

    // Each branch carries one trigger, so the machine rests in A until leave is pulled and in B
    // until back is pulled. Without a condition a branch would be taken on the first step.
    explicit TwoStates(Runtime& rt)
        : scene(rt),
          a(scene.AddState("A")),
          b(scene.AddState("B")),
          leave(MachineScene::Add<C::TriggeredCondition>(scene.AddBranch(a, &b))),
          back(MachineScene::Add<C::TriggeredCondition>(scene.AddBranch(b, &a))) {
        // Events are added later, before the first frame: the machine collects them when it
        // initialises, and none of them acts on waking.
        scene.Done();
    }
    // Call this before Start. An event added to a state after the machine has initialised is not
    // collected and has to be handed over with RegisterEventHandler, as the scene loading test
    // does for B.
    template <typename T>
    T& OnA() {
        return a.gameObject().AddComponent<T>();
    }
    void Start(HeadlessPlayer& p) { p.RunFrame(); }  // the machine initialises and A begins
    // Trigger alone changes no state; the machine sees it in the frame that follows. A ends and B
    // begins within that one frame, so the tests with timeouts or glides count their frames from
    // the next one on.
    void Leave(HeadlessPlayer& p) {
        leave.Trigger();
        p.RunFrame();
    }
    // Takes effect only while B is current, since this trigger sits on B's branch. A begins again
    // within the frame, which gives its events a second visit.
    void Return(HeadlessPlayer& p) {
        back.Trigger();
        p.RunFrame();
    }
};

// Members are torn down in reverse order, so the machine's scene goes before the player whose
// runtime it uses. The log capture is in place before the machine is built.
struct Events : ::testing::Test {
    // A quarter of a second is exact in binary, so four frames add up to exactly 1 s and a test
    // can name the very frame in which a wait is over.
    HeadlessPlayer player{Frames(0.25)};
    LogCapture log;
    TwoStates m{player.runtime()};
};

// Three events on one state object cover the choices: e1 waits for the end of the state and a
// timeout, e2 destroys immediately, and e3 takes the defaults on a component. The two that leave
// the trigger alone act as the state begins.
TEST_F(Events, DestroyObjectAtTheChosenMomentAndWay) {
    using Trigger = E::OnStateDestroyObject::TriggerBehaviour;
    using How = E::OnStateDestroyObject::DestroyBehaviour;
    auto& later = GameObject::Create("Later");
    auto& now = GameObject::Create("Now");
    auto& endOfFrame = GameObject::Create("EndOfFrame");
    auto& part = endOfFrame.AddComponent<C::TriggeredCondition>();
    auto& e1 = m.OnA<E::OnStateDestroyObject>();
    e1._Target = Ref<Object>(&later);
    e1._TriggerBehaviour = Trigger::OnEnd;
    // Two seconds are eight frames of 0.25 s. The object must still be there after seven of them
    // and be gone after the eighth.
    e1._Timeout = 2;
    auto& e2 = m.OnA<E::OnStateDestroyObject>();
    e2._Target = Ref<Object>(&now);
    e2._DestroyBehaviour = How::DestroyImmediate;
    auto& e3 = m.OnA<E::OnStateDestroyObject>();
    e3._Target = Ref<Object>(&part);  // a component alone
    // These handles turn false once their object is destroyed. The plain references above would
    // dangle by then, so the checks after Start go through the handles.
    Ref<GameObject> laterRef(&later), nowRef(&now), endRef(&endOfFrame);
    Ref<C::TriggeredCondition> partRef(&part);

    m.Start(player);
    EXPECT_FALSE(nowRef) << "destroyed at once as the state began";
    EXPECT_FALSE(partRef) << "destroyed at the end of that frame";
    EXPECT_TRUE(endRef) << "a component's object stays";
    m.Leave(player);
    player.RunFrames(7);  // 1.75 s after the state ended
    EXPECT_TRUE(laterRef);
    player.RunFrame();
    EXPECT_FALSE(laterRef) << "gone two seconds after the state ended";
}

// A template whose root runs a machine with one looping state.
void RegisterQuiz(Runtime& rt, bool autoStart, bool withMachine = true) {
    // The builder runs later, when an instance is made, so both flags are captured by value; the
    // parameters are long gone by that time.
    rt.RegisterTemplate("Assets/Prefabs/Quiz", "Quiz", [autoStart, withMachine](GameObject& root) {
        // Leaves a bare root, which is what the test for a template without a machine needs.
        if (!withMachine) return;
        auto& machine = root.AddComponent<SM::StateMachine>();
        machine._AutoStart = autoStart;
        auto& ask = root.CreateChild("Ask").AddComponent<SM::State>();
        machine._InitialState = &ask;
        auto& loop = ask.gameObject().CreateChild("Again");
        ask._Branches.emplace_back(&loop.AddComponent<SM::Branch>());
        // A branch whose object has no condition set would keep the machine from initialising, and
        // an empty set would let the state be left at once. The trigger is never pulled, so the
        // instance's machine stays in Ask.
        loop.AddComponent<SM::ConditionSet>();
        loop.AddComponent<C::TriggeredCondition>();
    });
}

// Covers both ways an instance's machine can get going. If it starts itself, the event has to keep
// its hands off, or the machine would log the warning about a second start; if it does not, the
// event has to start it.
TEST_F(Events, InstantiateRunsTheInstancesMachineUnlessItStartsItself) {
    for (bool autoStart : {true, false}) {
        TwoStates t(player.runtime());
        // The second pass registers the same path again with the other flag, and its checks rely
        // on the newer template being the one that is used.
        RegisterQuiz(player.runtime(), autoStart);
        auto& holder = GameObject::Create("Holder");
        auto& e = t.OnA<E::OnStateInstantiate>();
        e._Prefab = "Assets/Prefabs/Quiz";
        e._OptionalParent = &holder.transform();
        player.RunFrame();  // the run begins in A: the instance is made
        ASSERT_NE(e.instance(), nullptr);
        EXPECT_EQ(e.instance()->parent(), &holder);
        EXPECT_EQ(e.instance()->name(), "Quiz(Clone)");
        ASSERT_NE(e.stateMachine(), nullptr);
        // With auto start the machine is still idle here, because it starts in its own first
        // frame, which comes next. Without auto start the event has already started it in this
        // frame. After the next frame both cases look the same.
        EXPECT_EQ(e.stateMachine()->isStarted(), !autoStart) << "the event starts only a machine that waits to be started";
        player.RunFrame();
        EXPECT_TRUE(e.stateMachine()->isStarted());
        EXPECT_EQ(log.Count("The state machine has already been started and will need to be shut down before it can be restarted."), 0);
        // Taken before leaving A, since the event forgets its instance when the state ends and
        // could no longer be asked for it.
        Ref<GameObject> instance(e.instance());
        t.Leave(player);
        EXPECT_FALSE(instance) << "destroyed as the state ended";
        EXPECT_EQ(e.instance(), nullptr);
        // Clears this pass's machine away so that it does not run on beside the one the next pass
        // builds.
        DestroyImmediate(t.scene.root);
    }
}

// Two failures that differ in weight: a template without a state machine is reported but its
// instance is kept, while an unknown path yields neither an instance nor a loaded resource.
TEST_F(Events, InstantiateReportsATemplateWithoutAMachineAndResolvesBuiltInResources) {
    RegisterQuiz(player.runtime(), true, false);
    auto& byResource = m.OnA<E::OnStateInstantiate>();
    byResource._LoadType = E::OnStateInstantiate::LoadType::Resource;
    byResource._PrefabPath = "Assets/Prefabs/Quiz";
    byResource._DestroyOnEnd = false;
    auto& missing = m.OnA<E::OnStateInstantiate>();
    missing._LoadType = E::OnStateInstantiate::LoadType::Resource;
    missing._PrefabPath = "Assets/Prefabs/NoSuchThing";
    m.Start(player);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "There is no state machine on the instantiated prefab. Please ensure that the specified prefab has an attached state machine."));
    ASSERT_NE(byResource.instance(), nullptr);
    EXPECT_EQ(byResource.loadedResource(), std::optional<std::string>("Assets/Prefabs/Quiz"));
    EXPECT_EQ(missing.instance(), nullptr);
    EXPECT_FALSE(missing.loadedResource().has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnStateInstantiate (at 'Machine/A') has no object template to instantiate."));
    m.Leave(player);
    EXPECT_NE(byResource.instance(), nullptr) << "kept when not destroyed on end";
}

// Both events create their stars in the same visit but part ways afterwards. The keeping event
// holds on to its objects until the state begins again and then swaps them for new ones; the
// clearing event removes its own as the state ends.
TEST_F(Events, InstantiatePrefabsReplacesTheLastVisitsInstancesOrClearsThemOnExit) {
    player.runtime().RegisterTemplate("Assets/Prefabs/Star", "Star", [](GameObject&) {});
    player.runtime().RegisterTemplate("Assets/Prefabs/Moon", "Moon", [](GameObject&) {});
    auto& sky = GameObject::Create("Sky");
    auto& keep = m.OnA<E::OnStateInstantiatePrefab>();
    keep._Parent = &sky.transform();
    keep._Prefabs = {"Assets/Prefabs/Star", "Assets/Prefabs/Moon"};
    auto& clear = m.OnA<E::OnStateInstantiatePrefab>();
    clear._Prefabs = {"Assets/Prefabs/Star"};
    clear._DestroyOnExit = true;
    m.Start(player);
    ASSERT_EQ(keep.instances().size(), 2u);
    // Three objects were made, but the clearing event has no parent set, so its star is not
    // counted here.
    EXPECT_EQ(sky.children().size(), 2u);
    EXPECT_EQ(sky.children()[1]->name(), "Moon(Clone)");
    // The handles are copied out of the lists because the lists are emptied or refilled later,
    // while the test still has to ask about these particular objects.
    Ref<GameObject> firstStar = keep.instances()[0];
    Ref<GameObject> clearedStar = clear.instances()[0];
    m.Leave(player);
    EXPECT_TRUE(firstStar) << "kept after the state ended";
    EXPECT_FALSE(clearedStar);
    EXPECT_TRUE(clear.instances().empty());
    m.Return(player);
    EXPECT_FALSE(firstStar) << "the last visit's instances are replaced";
    EXPECT_EQ(keep.instances().size(), 2u);
    // Two and not four: the old pair has already left the parent when the second visit's pair is
    // counted.
    EXPECT_EQ(sky.children().size(), 2u);
}

// A load or unload asked for in one frame is carried out in the next, which is why an extra
// RunFrame follows each change of state before the scene's objects are looked up.
TEST_F(Events, LoadSceneAddsTheSceneAndKeepsTheActiveSceneWhenAsked) {
    player.runtime().RegisterScene("Assets/Scenes/Overlay", [](Scene& s) { s.CreateObject("OverlayRoot"); });
    player.runtime().RegisterScene("Assets/Scenes/Hud", [](Scene& s) { s.CreateObject("HudRoot"); });
    Scene* original = SceneManager::GetActiveScene();
    auto& overlay = m.OnA<E::OnStateLoadScene>();
    // The scene was registered under its full path and is found here by the last part of it.
    overlay._SceneName = "Overlay";
    overlay._DontChangeActiveScene = true;
    overlay._UnloadOnExit = true;
    m.Start(player);
    EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr) << "the load is carried out in the next frame";
    player.RunFrame();
    EXPECT_NE(GameObject::Find("OverlayRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), original);
    m.Leave(player);
    player.RunFrame();
    EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr) << "unloaded after the state ended";

    auto& hud = m.b.gameObject().AddComponent<E::OnStateLoadScene>();
    hud._SceneName = "Hud";
    // The machine collected B's events when it initialised, before this one existed, so it has to
    // be registered by hand or it would not be told that B begins.
    m.b.RegisterEventHandler(&hud);
    m.Return(player);
    m.Leave(player);  // B begins: Hud is asked for
    player.RunFrame();
    ASSERT_NE(GameObject::Find("HudRoot"), nullptr);
    // This event leaves _DontChangeActiveScene at its default, so the new scene becomes the active
    // one, in contrast to the overlay above.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Hud");
}

// Calls the event's steps directly, without a machine and with null states, so the choice of
// orientation is tested on its own.
TEST_F(Events, LockScreenOrientationFollowsHowTheDeviceIsHeld) {
    using O = ScreenOrientation;
    // A screen taller than wide gives portrait unless landscape is forced. Otherwise the result is
    // landscape left where the device allows it, as with 1920 by 1080, and landscape right where
    // it does not. A square screen, 1080 by 1080, counts as landscape.
    struct Case {
        int width, height;
        bool force, allowLeft;
        O expected;
    } cases[] = {
        {1080, 1920, false, true, O::Portrait},       {1080, 1920, true, true, O::LandscapeLeft},
        {1920, 1080, false, true, O::LandscapeLeft},  {1920, 1080, false, false, O::LandscapeRight},
        {1080, 1080, false, true, O::LandscapeLeft},
    };
    auto& e = GameObject::Create("Lock").AddComponent<E::OnStateLockScreenOrientation>();
    auto& device = player.runtime().device();
    for (auto& c : cases) {
        device.screenWidth = c.width;
        device.screenHeight = c.height;
        device.autorotateToLandscapeLeft = c.allowLeft;
        e._ForceLandscape = c.force;
        e.OnBegin(nullptr, nullptr);
        EXPECT_EQ(device.orientation, c.expected) << c.width << "x" << c.height << " force " << c.force;
    }
    // The last case left the device in landscape left, and the next check relies on that value.
    e.OnEnd(nullptr, nullptr);
    EXPECT_EQ(device.orientation, O::LandscapeLeft) << "kept unless reset on end";
    e._ResetOnEnd = true;
    e.OnEnd(nullptr, nullptr);
    EXPECT_EQ(device.orientation, O::AutoRotation);
}

TEST_F(Events, LogOutputNamesTheStateClassAndObject) {
    m.a.gameObject().SetName("Menu");
    m.OnA<E::OnStateLogOutput>();
    m.Start(player);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "State Menu: OnStateBegin"));
    m.Leave(player);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "State Menu: OnStateEnd"));
}

// Two events drive one group in the same visit. The first makes Two the active object, and the
// second keeps One on beside it by making it persistent. At the end both claims are withdrawn, so
// neither child stays on and the group has no active object.
TEST_F(Events, ManageGameObjectGroupAppliesItsActions) {
    using Action = E::OnStateManageGameObjectGroup::GOGAction;
    using Type = Action::ActionType;
    player.runtime().BeginBuild();
    auto& tabs = GameObject::Create("Tabs");
    auto& one = tabs.CreateChild("One");
    auto& two = tabs.CreateChild("Two");
    auto& group = tabs.AddComponent<TarnwickCore::Frameworks::GameObjectGroup>();
    group._InitialActiveObject = &one;
    player.runtime().EndBuild();
    auto& e = m.OnA<E::OnStateManageGameObjectGroup>();
    e._Group = &group;
    e._OnBegin = Action(Type::SetActive, &two);
    e._OnEnd = Action(Type::ClearActive);
    auto& persist = m.OnA<E::OnStateManageGameObjectGroup>();
    persist._Group = &group;
    persist._OnBegin = Action(Type::AddPersistent, &one);
    persist._OnEnd = Action(Type::RemovePersistent, &one);
    m.Start(player);
    EXPECT_TRUE(two.activeSelf());
    EXPECT_TRUE(one.activeSelf()) << "made persistent";
    m.Leave(player);
    EXPECT_FALSE(one.activeSelf());
    EXPECT_FALSE(two.activeSelf());
    EXPECT_EQ(group.activeGameObject(), nullptr);
}

// The request is recorded by the player and does not end the process, so the test can look at it
// before and after the state ends.
TEST_F(Events, QuitApplicationAsksToQuitWhenTold) {
    auto& e = m.OnA<E::OnStateQuitApplication>();
    e._RunOnEnd = true;
    m.Start(player);
    EXPECT_FALSE(player.QuitRequested());
    m.Leave(player);
    EXPECT_TRUE(player.QuitRequested());
}

TEST_F(Events, RunStateMachineRunsAnotherMachineForTheVisit) {
    MachineScene other(player.runtime(), "Other");
    // Otherwise this machine would start itself in its first frame, and the check after Start
    // would pass without the event having done anything.
    other.machine->_AutoStart = false;
    auto& only = other.AddState("Only");
    // A loop with a trigger nobody pulls keeps the run going, so that a stop can come from the
    // event alone.
    MachineScene::Add<C::TriggeredCondition>(other.AddBranch(only, &only));
    other.Done();
    m.OnA<E::OnStateRunStateMachine>()._StateMachine = other.machine;
    m.Start(player);
    EXPECT_TRUE(other.machine->isStarted());
    m.Leave(player);
    EXPECT_FALSE(other.machine->isStarted());
    m.Return(player);
    EXPECT_TRUE(other.machine->isStarted());
}

// The machine keeps stepping at time scale 0; if it did not, the trigger pulled in Leave could
// never bring it out of A.
TEST_F(Events, SetTimescaleAtOnce) {
    m.OnA<E::OnStateSetTimescale>();  // defaults: 0 while the state is current, 1 after
    m.Start(player);
    EXPECT_EQ(player.runtime().timeScale(), 0.0f);
    m.Leave(player);
    EXPECT_EQ(player.runtime().timeScale(), 1.0f);
}

// The glide has to count unscaled time. From 1 to 0 in 1 s, two frames of 0.25 s give 0.5. In
// scaled time the second frame would add just 0.1875 s and leave 0.5625, and the glide would slow
// down more and more as it neared 0.
TEST_F(Events, SetTimescaleGlidesAndAnEndOfStateGlideStillArrives) {
    auto& e = m.OnA<E::OnStateSetTimescale>();
    e._Lerp = true;
    e._LerpTime = 1;
    m.Start(player);  // the glide to 0 starts
    EXPECT_TRUE(e.isLerping());
    player.RunFrames(2);
    EXPECT_FLOAT_EQ(player.runtime().timeScale(), 0.5f);
    player.RunFrames(2);
    // Halfway values are compared with a tolerance, but the end value is compared exactly, so the
    // glide has to finish on its target and not merely close to it.
    EXPECT_EQ(player.runtime().timeScale(), 0.0f);
    EXPECT_FALSE(e.isLerping());
    m.Leave(player);  // the state's object goes dark; the glide back to 1 must go on
    player.RunFrames(2);
    EXPECT_FLOAT_EQ(player.runtime().timeScale(), 0.5f);
    player.RunFrames(2);
    EXPECT_EQ(player.runtime().timeScale(), 1.0f);
}

TEST_F(Events, SetTimescaleGlideInterruptedByTheEndGoesToTheEndTarget) {
    auto& e = m.OnA<E::OnStateSetTimescale>();
    e._Lerp = true;
    e._LerpTime = 1;
    e._TimeScaleOnEnd = 2;
    m.Start(player);
    player.RunFrames(2);  // halfway to 0
    m.Leave(player);      // the end glide replaces it, from 0.5 towards 2
    // Eight frames are twice the length of the end glide. Had the begin glide gone on as well, it
    // would have had ample time to pull the value back towards 0.
    player.RunFrames(8);
    EXPECT_EQ(player.runtime().timeScale(), 2.0f);
}

// With a length of 0 there is no fraction of the way to compute, so the event has to set the
// target within the step itself and must not count as gliding afterwards.
TEST_F(Events, SetTimescaleWithAGlideOfNoLengthSetsTheTargetAtOnce) {
    auto& e = m.OnA<E::OnStateSetTimescale>();
    e._Lerp = true;
    e._LerpTime = 0;
    e._TimeScaleOnBegin = 0.5f;
    m.Start(player);
    EXPECT_EQ(player.runtime().timeScale(), 0.5f);
    EXPECT_FALSE(e.isLerping());
    m.Leave(player);
    EXPECT_EQ(player.runtime().timeScale(), 1.0f);
}

// The time scale belongs to the runtime and outlives the event. If a glide simply died with its
// component, the game would stay at some value in between, so the target is set at the moment the
// component goes.
TEST_F(Events, SetTimescaleGlideEndsAtItsTargetWhenItsComponentGoes) {
    struct Case {
        const char* how;
        bool wholeScene;  // the scene is replaced, else the event's object is destroyed
    } cases[] = {{"object destroyed", false}, {"scene replaced", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The runtime is shared by both passes, and the first one may not hand its time scale on
        // to the second.
        player.runtime().SetTimeScale(1);
        MachineScene host(player.runtime(), "Host");
        auto& only = host.AddState("Only");
        auto& e = only.gameObject().AddComponent<E::OnStateSetTimescale>();
        e._Lerp = true;
        // Four seconds are sixteen frames, so after two the value is still close to 1 and clearly
        // above the target of 0.25.
        e._LerpTime = 4;
        e._TimeScaleOnBegin = 0.25f;
        e._TimeScaleOnEnd = 0.5f;
        host.Done();
        player.RunFrames(2);  // the glide from 1 towards 0.25 is under way
        ASSERT_TRUE(e.isLerping());
        ASSERT_GT(player.runtime().timeScale(), 0.25f);
        if (c.wholeScene) {
            SceneManager::RegisterScene("Elsewhere", [](Scene&) {});
            SceneManager::LoadScene("Elsewhere");
        } else {
            Destroy(host.root);
        }
        // Both ways of removal are carried out in this frame. Afterwards the event no longer
        // exists, so the checks that follow ask the runtime and not e.
        player.RunFrame();
        // Going, the machine ends the state, whose end glide (to 0.5) replaces the begin glide.
        EXPECT_EQ(player.runtime().timeScale(), 0.5f) << "the glide's target, at once";
        // Moves the value away from the target on purpose: a glide that had survived would change
        // it again during the next six frames.
        player.runtime().SetTimeScale(1);
        player.RunFrames(6);
        EXPECT_EQ(player.runtime().timeScale(), 1.0f) << "a glide without its component changes nothing any more";
    }
}

TEST_F(Events, MissingTrackerAndMissingTargetAreReported) {
    auto& trigger = m.OnA<E::OnStateTriggerRemoteCondition>();
    auto& destroy = m.OnA<E::OnStateDestroyObject>();
    auto& gone = GameObject::Create("Gone");
    // The handle is taken while the object is alive. Once the object is destroyed it reads as
    // none, which the event reports in the same way as a target that was never set.
    destroy._Target = Ref<Object>(&gone);
    DestroyImmediate(&gone);
    m.Start(player);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnStateTriggerRemoteCondition (at 'Machine/A') has no tracker."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnStateDestroyObject (at 'Machine/A') has no target to destroy."));
    (void)trigger;
}

TEST_F(Events, ATrackersFoundObjectsAreCheckedHandlesThatReadAsNoneOnceDestroyed) {
    auto& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<DDOL::DDOLBeacon>()._UniqueName = "Keep";
    SceneManager::DontDestroyOnLoad(keeper);
    auto& brief = GameObject::Create("Brief");
    brief.AddComponent<DDOL::DDOLBeacon>()._UniqueName = "Brief";
    SceneManager::DontDestroyOnLoad(brief);
    auto& tracker = GameObject::Create("Tracker").AddComponent<DDOL::DDOLTracker>();
    tracker._NameToLocate = "Brief";
    // Called by hand so that the search happens now. Both beacons have to be on persistent objects
    // by this point, or they would not be among the roots it finds.
    tracker.Start();
    ASSERT_EQ(tracker.DDOLObjects.size(), 2u);
    Destroy(&brief);
    player.RunFrames(2);  // the root is gone and its memory freed
    int live = 0;
    // Counts the entries that still lead to an object. Asking an entry for its object is allowed
    // after the destruction and gives null.
    for (auto& root : tracker.DDOLObjects) live += root.Get() != nullptr;
    EXPECT_EQ(live, 1);
    EXPECT_EQ(tracker.locatedObject(), nullptr);
    tracker._NameToLocate = "Keep";
    tracker.Start();
    EXPECT_EQ(tracker.locatedObject(), &keeper);
}

// The condition sits on an object outside the machine, so the event can reach it only through the
// tracker. A tracker that found nothing is passed over quietly, unlike an event with no tracker at
// all, which logs an error.
TEST_F(Events, TriggerRemoteConditionReachesAPersistentObjectFoundByItsTracker) {
    auto& remote = GameObject::Create("RemoteFlow");
    remote.AddComponent<DDOL::DDOLBeacon>()._UniqueName = "Flow";
    auto& condition = remote.AddComponent<C::TriggeredCondition>();
    SceneManager::DontDestroyOnLoad(remote);
    auto& found = GameObject::Create("Found").AddComponent<DDOL::DDOLTracker>();
    found._NameToLocate = "Flow";
    auto& lost = GameObject::Create("Lost").AddComponent<DDOL::DDOLTracker>();
    lost._NameToLocate = "Nowhere";
    auto& onEnd = m.OnA<E::OnStateTriggerRemoteCondition>();
    onEnd._TriggerType = E::OnStateTriggerRemoteCondition::TriggerType::OnEnd;
    onEnd._Tracker = &found;
    m.OnA<E::OnStateTriggerRemoteCondition>()._Tracker = &lost;
    // The trackers have to search before the machine starts, since the event with the lost one
    // already acts as A begins.
    found.Start();
    lost.Start();
    m.Start(player);
    EXPECT_FALSE(condition.isSatisfied()) << "the lost tracker does nothing; the found one waits for the end";
    m.Leave(player);
    EXPECT_TRUE(condition.isSatisfied());
}

// A persistent call is bound by target, method name and a stored argument; a listener is plain
// code. The end list holds one of each, and both have to run.
TEST_F(Events, TriggerEventInvokesTheBoundCallbacks) {
    auto& lamp = GameObject::Create("Lamp");
    int listened = 0;
    auto& e = m.OnA<E::OnStateTriggerEvent>();
    e._OnStateBegin.AddPersistent(Ref<Object>(&lamp), "SetActive", false);
    e._OnStateEnd.AddPersistent(Ref<Object>(&lamp), "SetActive", true);
    e._OnStateEnd.AddListener([&] { ++listened; });
    m.Start(player);
    EXPECT_FALSE(lamp.activeSelf());
    m.Leave(player);
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_EQ(listened, 1);
}

// Binds calls by name, as scene data would. SetActive exists both on a game object and on the
// group, and the type of the target decides which one runs: here the group switches from One to
// Two and its own object stays on.
TEST_F(Events, ScenesCanBindTheFrameworksOperations) {
    SM::RegisterOperations();
    SM::RegisterOperations();  // a second registration changes nothing
    player.runtime().BeginBuild();
    auto& tabs = GameObject::Create("Tabs");
    auto& one = tabs.CreateChild("One");
    auto& two = tabs.CreateChild("Two");
    auto& group = tabs.AddComponent<TarnwickCore::Frameworks::GameObjectGroup>();
    group._InitialActiveObject = &one;
    player.runtime().EndBuild();
    m.Start(player);

    CallbackList button;
    button.AddPersistent(Ref<Object>(&m.leave), "Trigger");
    button.AddPersistent(Ref<Object>(&group), "SetActive", Ref<Object>(&two));
    button.Invoke();
    EXPECT_TRUE(two.activeSelf());
    EXPECT_FALSE(one.activeSelf());
    EXPECT_TRUE(tabs.activeSelf()) << "the group's own object is not switched";
    // The trigger pulled through the button is noticed in this frame, which takes the machine from
    // A to B.
    player.RunFrame();
    EXPECT_EQ(m.scene.machine->currentState(), &m.b);

    CallbackList stop;
    stop.AddPersistent(Ref<Object>(m.scene.machine), "ShutDown");
    stop.Invoke();
    EXPECT_FALSE(m.scene.machine->isStarted());
    CallbackList restart;
    restart.AddPersistent(Ref<Object>(m.scene.machine), "Begin");
    // The calls run in the order they were added. Begin has to come first, because a machine that
    // is not started answers SetState with a mere warning; it begins in A, and the id then moves
    // it on to B.
    restart.AddPersistent(Ref<Object>(m.scene.machine), "SetState", m.b.id());
    restart.Invoke();
    EXPECT_EQ(m.scene.machine->currentState(), &m.b);
}

}  // namespace
