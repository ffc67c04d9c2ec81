/*
 * Checks the life cycle of objects, components and scenes, along with finds, templates, transforms
 * and messages, in a headless player. Most tests attach recorders that write each hook they
 * receive into one shared journal, then compare the journal with the exact order expected.
 * Clearing the journal between steps limits a check to the hooks of the last action. Frames are
 * run by hand, which separates what happens inside a call from what waits for the next frame or
 * the end of the current one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/tests/Recorder.h"

using namespace Engine;
using namespace EngineTests;
using ::testing::ElementsAre;

namespace {

struct ObjectModel : ::testing::Test {
    HeadlessPlayer player;
    // A handle shared with the recorders, so clearing it here also empties what they write to.
    // Each test gets a new fixture and with it an empty journal.
    Journal j = NewJournal();
};

TEST_F(ObjectModel, SceneLoadRunsAwakeAndEnableInTreeOrderWithSettingsFilledAndStartsNextFrame) {
    player.runtime().RegisterScene("Assets/Scenes/Order", [this](Scene& s) {
        auto& a = s.CreateObject("A");
        // The setting is filled in after the component has been added, yet Awake must see it:
        // hooks are held back until the whole scene has been built.
        AddRecorder(a, j, "A1").setting = "filled";
        auto& b = s.CreateObject("B");
        AddRecorder(b, j, "B1");
        auto& child = a.CreateChild("AChild");
        AddRecorder(child, j, "C1", true);
        // Added after the child's recorder but expected to wake before it, because an object's
        // components come first and its children follow. This tells tree order from creation
        // order.
        AddRecorder(a, j, "A2");
    });
    player.LoadScene("Order");
    EXPECT_THAT(*j, ElementsAre("A1.Awake(filled)", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "C1.Awake", "C1.OnEnable",
                                "B1.Awake", "B1.OnEnable"));
    j->clear();
    player.RunFrame();
    // The Start calls all come before the first Update. Only C1 reports updates, as it alone was
    // added with the last argument true.
    EXPECT_THAT(*j, ElementsAre("A1.Start", "A2.Start", "C1.Start", "B1.Start", "C1.Update"));
}

TEST_F(ObjectModel, ActivationWalksParentFirstAndSameValueIsANoOp) {
    auto& parent = GameObject::Create("P");
    AddRecorder(parent, j, "P");
    auto& child = parent.CreateChild("C");
    AddRecorder(child, j, "C");
    j->clear();

    parent.SetActive(false);
    EXPECT_THAT(*j, ElementsAre("P.OnDisable", "C.OnDisable"));
    // The child keeps its own flag; it is inactive only through its parent, which is why it comes
    // back with the parent below.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    j->clear();

    parent.SetActive(false);
    child.SetActive(false);  // child of an inactive parent: only its own flag changes
    child.SetActive(true);
    EXPECT_TRUE(j->empty());

    parent.SetActive(true);
    EXPECT_THAT(*j, ElementsAre("P.OnEnable", "C.OnEnable"));
}

TEST_F(ObjectModel, ComponentOnInactiveObjectWakesAtFirstActivationAndIsNeverDestroyedUnwoken) {
    auto& o = GameObject::Create("Sleeper");
    o.SetActive(false);
    AddRecorder(o, j, "S");
    EXPECT_TRUE(j->empty());
    o.SetActive(true);
    EXPECT_THAT(*j, ElementsAre("S.Awake", "S.OnEnable"));

    auto& never = GameObject::Create("Never");
    never.SetActive(false);
    AddRecorder(never, j, "N");
    j->clear();
    // N never woke, so it must not get OnDestroy either: a component is not told of the end of a
    // life it did not begin. The frame that follows lets the delayed destruction take place.
    Destroy(&never);
    player.RunFrame();
    EXPECT_THAT(*j, ::testing::Not(::testing::Contains("N.OnDestroy")));
}

TEST_F(ObjectModel, DisablingAComponentStopsItsUpdatesButAwakeRanEvenWhileDisabled) {
    auto& o = GameObject::Create("O");
    auto& r = o.AddComponent<Recorder>();
    r.journal = j;
    r.label = "R";
    r.SetEnabled(false);
    // Drops the OnDisable entry, so the checks below see only what follows.
    j->clear();
    // Switching the object off and on must not enable a component that is itself disabled.
    o.SetActive(false);
    o.SetActive(true);
    player.RunFrames(2);
    EXPECT_TRUE(j->empty());
    r.SetEnabled(true);
    // No Awake appears here, since it already ran when the component was added. Start was still
    // owed and comes with the next frame, just before the first Update.
    EXPECT_THAT(*j, ElementsAre("R.OnEnable"));
    player.RunFrame();
    EXPECT_THAT(*j, ElementsAre("R.OnEnable", "R.Start", "R.Update"));
}

// A behaviour that, in its Update, adds another recorder: the new one must not update or
// start in the frame it was added.
class Spawner : public Behaviour {
public:
    Journal journal;
    // Limits the spawning to one recorder; without it each frame would add another and the journal
    // would keep growing.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        AddRecorder(gameObject(), journal, "New", true);
    }
};

TEST_F(ObjectModel, StartRunsAtTheStartOfTheNextFrameNeverInTheFrameOfEnabling) {
    auto& o = GameObject::Create("O");
    o.AddComponent<Spawner>().journal = j;
    player.RunFrame();  // Spawner starts; its Update adds the recorder
    // Awake and OnEnable run inside the AddRecorder call, in the middle of the Spawner's Update,
    // while Start and Update wait for the next frame.
    EXPECT_THAT(*j, ElementsAre("New.Awake", "New.OnEnable"));
    player.RunFrame();
    EXPECT_THAT(*j, ElementsAre("New.Awake", "New.OnEnable", "New.Start", "New.Update"));
}

TEST_F(ObjectModel, DestroyTakesEffectAtEndOfFrameAndRefsReadNoneAfterwards) {
    auto& o = GameObject::Create("Doomed");
    auto& child = o.CreateChild("Kid");
    AddRecorder(o, j, "P");
    AddRecorder(child, j, "K");
    Ref<GameObject> ref(&o);
    // Refers to a component of the child, to show that destroying the parent also ends references
    // further down the tree.
    Ref<Recorder> kid(child.GetComponent<Recorder>());
    j->clear();

    Destroy(&o);
    Destroy(&o);  // a second call is ignored
    // The object is only marked so far: references still hold and no hook has run, although finds
    // already pass it over.
    EXPECT_TRUE(ref);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr) << "marked objects are left out of finds";
    EXPECT_TRUE(j->empty());
    player.RunFrame();
    // The whole tree is disabled, parent first, before the first OnDestroy, so no hook is repeated
    // by the second Destroy call.
    EXPECT_THAT(*j, ElementsAre("P.OnDisable", "K.OnDisable", "P.OnDestroy", "K.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kid);
    // Testing a dead reference gives false, but reaching through it throws.
    EXPECT_THROW(kid->label, DestroyedObjectError);
}

TEST_F(ObjectModel, DestroyImmediateRunsHooksInsideTheCallAndDestroyingAComponentKeepsItsObject) {
    auto& o = GameObject::Create("O");
    auto& a = AddRecorder(o, j, "A");
    AddRecorder(o, j, "B");
    j->clear();
    Ref<Recorder> refA(&a);
    DestroyImmediate(&a);
    EXPECT_THAT(*j, ElementsAre("A.OnDisable", "A.OnDestroy"));
    EXPECT_FALSE(refA);
    EXPECT_EQ(o.GetComponents<Recorder>().size(), 1u);
    EXPECT_TRUE(o.activeSelf());
    // A frame is run to show that no delayed destruction of the object follows that of its
    // component.
    player.RunFrame();
    EXPECT_EQ(GameObject::Find("O"), &o);
}

TEST_F(ObjectModel, SingleLoadTearsTheOldSceneDownCompletelyBeforeTheNewSceneWakesAndPersistentObjectsSurvive) {
    player.runtime().RegisterScene("Assets/Scenes/First", [this](Scene& s) {
        AddRecorder(s.CreateObject("X"), j, "X");
        AddRecorder(s.CreateObject("Y"), j, "Y");
        auto& keep = s.CreateObject("Keeper");
        AddRecorder(keep, j, "K");
        // Moves Keeper to the persistent scene during the build, so the later single load does not
        // tear it down.
        SceneManager::DontDestroyOnLoad(keep);
    });
    player.runtime().RegisterScene("Assets/Scenes/Second", [this](Scene& s) { AddRecorder(s.CreateObject("Z"), j, "Z"); });
    player.LoadScene("First");
    j->clear();
    SceneManager::LoadScene("Scenes/Second");
    EXPECT_TRUE(j->empty()) << "a load is carried out at the start of the next frame";
    player.RunFrame();
    // Both old objects are disabled before either is destroyed, and Z wakes only after that. K was
    // enabled before this frame and so starts in it; Z was enabled during it and has to wait for
    // the next.
    EXPECT_THAT(*j, ElementsAre("X.OnDisable", "Y.OnDisable", "X.OnDestroy", "Y.OnDestroy", "Z.Awake", "Z.OnEnable", "K.Start"));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(SceneManager::PersistentScene().GetRootGameObjects().size(), 1u);
}

TEST_F(ObjectModel, AsyncLoadCompletesOneFrameLaterAndAdditiveScenesUnload) {
    player.runtime().RegisterScene("Assets/Scenes/Main", [](Scene& s) { s.CreateObject("MainObj"); });
    player.runtime().RegisterScene("Assets/Scenes/Extra", [](Scene& s) { s.CreateObject("ExtraObj"); });
    player.LoadScene("Main");
    auto op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    player.RunFrame();
    // One frame is not enough for the load to report itself done; the second one is.
    EXPECT_FALSE(op->isDone());
    player.RunFrame();
    ASSERT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("MainObj"), nullptr);
    EXPECT_NE(GameObject::Find("ExtraObj"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    auto unload = SceneManager::UnloadSceneAsync("Extra");
    // Stops the test here if there is no operation, since the pointer is used right below.
    ASSERT_NE(unload, nullptr);
    player.RunFrame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(GameObject::Find("ExtraObj"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");

    LogCapture log;
    // The scene is already gone, so the call gives no operation and logs a message instead of
    // throwing.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Extra"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("not loaded"));
}

TEST_F(ObjectModel, SceneResolverAcceptsPathTailsAndBareNames) {
    player.runtime().RegisterScene("Assets/Submodules/QDL_WB/Scenes/Stage1_scene.unity", [](Scene&) {});
    for (const char* name : {"Assets/Submodules/QDL_WB/Scenes/Stage1_scene", "Submodules/QDL_WB/Scenes/Stage1_scene",
                             "Scenes/Stage1_scene", "Stage1_scene"})
        EXPECT_TRUE(SceneManager::IsRegistered(name)) << name;
    // A name must begin at a path separator and run to the end of the file name without its
    // extension. "age1_scene" starts inside a part, "Stage1" stops short, and an empty name
    // matches nothing.
    for (const char* name : {"age1_scene", "Stage1", ""}) EXPECT_FALSE(SceneManager::IsRegistered(name)) << name;
}

TEST_F(ObjectModel, FindSeesActiveObjectsByNameOrPathAndTags) {
    auto& canvas = GameObject::Create("Canvas");
    auto& panel = canvas.CreateChild("Panel");
    auto& button = panel.CreateChild("Button");
    // The tag repeats the name of another object, so a tag search that looked at names would
    // return the canvas and fail.
    button.SetTag("Canvas");
    auto& hidden = canvas.CreateChild("Hidden");
    hidden.SetActive(false);
    // A leading slash ties the path to a root object, so "/Panel" finds nothing while plain
    // "Button" is found at depth. A trailing slash makes no difference, and inactive objects are
    // left out.
    struct Case {
        const char* query;
        GameObject* expected;
    } cases[] = {
        {"Button", &button},         {"Canvas/Panel/Button", &button}, {"/Canvas/Panel", &panel},
        {"/Panel", nullptr},         {"Canvas/Panel/", &panel},        {"Hidden", nullptr},
        {"Canvas/Nothing", nullptr},
    };
    for (auto& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
    EXPECT_EQ(GameObject::FindWithTag("Canvas"), &button);
    EXPECT_EQ(canvas.transform().Find("Hidden"), &hidden.transform()) << "relative find includes inactive children";
}

TEST_F(ObjectModel, TemplatesBuildFreshCopiesNamedCloneWithHooksHeldUntilBuilt) {
    player.runtime().RegisterTemplate("Assets/Prefabs/Star", "Star", [this](GameObject& root) {
        // Set after the component is added but expected in the Awake entry, so hooks wait until
        // the template function has finished.
        AddRecorder(root, j, "Star").setting = "configured";
        root.CreateChild("Glow");
    });
    auto* copy = Instantiate("Assets/Prefabs/Star");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Star(Clone)");
    EXPECT_THAT(*j, ElementsAre("Star.Awake(configured)", "Star.OnEnable"));
    auto* second = Instantiate(*copy);
    // The suffix is added to the name of the object being copied, so a copy of a copy carries it
    // twice.
    EXPECT_EQ(second->name(), "Star(Clone)(Clone)");
    ASSERT_NE(second->transform().Find("Glow"), nullptr);

    j->clear();
    Runtime::InstantiateOptions inactive;
    // The copy is built inactive, so its recorder gets neither Awake nor OnEnable.
    inactive.active = false;
    auto* sleeping = player.runtime().Instantiate("Assets/Prefabs/Star", inactive);
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_TRUE(j->empty());

    LogCapture log;
    EXPECT_EQ(Instantiate("Assets/Prefabs/Missing"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("Assets/Prefabs/Missing"));
}

TEST_F(ObjectModel, WorldTransformsComposeThroughParentsAndReparentingKeepsWorldValues) {
    auto& parent = GameObject::Create("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 0});  // a zero z scale must not break conversions
    auto& child = parent.CreateChild("Child");
    child.transform().SetLocalPosition({1, 1, 0});
    // x is 1 * 2 + 10 = 12 and y is 1 * 2 + 0 = 2.
    EXPECT_EQ(child.transform().position(), Vector3(12, 2, 0));
    child.SetParent(nullptr, true);
    EXPECT_EQ(child.transform().position(), Vector3(12, 2, 0));
    // With no parent left to contribute the factor 2, the child's own scale has to take it over to
    // look the same.
    EXPECT_EQ(child.transform().localScale().x, 2);
    child.SetParent(&parent, true);
    // Going back divides the parent out again: (12 - 10) / 2 = 1 for x, 2 / 2 = 1 for y, and the
    // scale returns from 2 to 1.
    EXPECT_EQ(child.transform().localPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(child.transform().localScale().x, 1);
}

class Listener : public Behaviour {
public:
    std::vector<std::string> heard;
    void Ping() { heard.push_back("ping"); }
    void Say(std::string s) { heard.push_back(s); }
};

TEST_F(ObjectModel, MessagesAndBoundCallbacksResolveOnlyRegisteredOperations) {
    // Names are bound to members explicitly; SendMessage and CallbackList look operations up by
    // these strings.
    Operations::Register<Listener>("Ping", &Listener::Ping);
    Operations::Register<Listener>("Say", &Listener::Say);
    auto& o = GameObject::Create("O");
    auto& a = o.AddComponent<Listener>();
    auto& b = o.AddComponent<Listener>();
    SendMessage(o, "Ping");
    // A message goes to each component on the object that has the operation, not just to the
    // first.
    EXPECT_EQ(a.heard.size(), 1u);
    EXPECT_EQ(b.heard.size(), 1u);

    LogCapture log;
    auto& empty = GameObject::Create("Empty");
    SendMessage(empty, "Ping", {}, SendMessageOptions::DontRequireReceiver);
    // The option silences the report; the same call without it logs an error.
    EXPECT_TRUE(log.Entries().empty());
    SendMessage(empty, "Ping");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SendMessage Ping has no receiver!"));

    CallbackList list;
    list.AddPersistent(Ref<Object>(&a), "Say", std::string("hello"));
    // The target is a game object rather than a component, and the stored argument false is what
    // switches it off.
    list.AddPersistent(Ref<Object>(&empty), "SetActive", false);
    int calls = 0;
    // Listeners added in code run on the same Invoke as the persistent entries; the counter shows
    // that this one ran exactly once.
    list.AddListener([&] { ++calls; });
    DestroyImmediate(&b);
    list.AddPersistent(Ref<Object>(&b), "Ping");  // dead target: skipped
    list.Invoke();
    EXPECT_EQ(a.heard.back(), "hello");
    EXPECT_FALSE(empty.activeSelf());
    EXPECT_EQ(calls, 1);
}

}  // namespace
