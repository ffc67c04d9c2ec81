/*
 * Checks logging prefixes, singleton lifetime, the lookup of persistent roots, beacon tracking and
 * quit requests against a headless player. Every test has its own player, made directly or by the
 * Beacons fixture, and a LogCapture where the written lines matter. Where work is deferred, as
 * with removals and tracker searches, the test sets up its objects, runs one frame and only then
 * looks at the result.
 */
#include <gtest/gtest.h>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Messages.h"
#include "framework/frameworks/ASingleton.h"
#include "framework/frameworks/DDOLBeaconPattern.h"
#include "framework/utilities/Utilities.h"

using namespace Engine;
using namespace TarnwickCore::Frameworks;
using namespace TarnwickCore::Frameworks::DDOLBeaconPattern;

namespace {

// Opens the inherited logging calls to the tests and serves as the singleton under test. Its bare
// class name, without the enclosing namespace, is what the expected "[PoolManager]" prefix shows.
class PoolManager : public ASingleton<PoolManager> {
public:
    void Say(const std::string& m) { Log(m); }
    void Warn(const std::string& f, const std::string& v) { LogWarningFormat(f, v); }
    void Silent() { LogAssertionFormat("{0}", 1); }
};

TEST(LoggableType, PrefixesTheMostDerivedClassNameAndKeepsBracesVerbatim) {
    HeadlessPlayer player;
    LogCapture log;
    auto& pm = GameObject::Create("Pools").AddComponent<PoolManager>();
    // Plain logging does no formatting, so "{0}" must survive. In the next call the inserted value
    // has braces of its own, which must not be expanded again.
    pm.Say("a {0} b");
    pm.Warn("value {0}", "{x}");
    pm.Silent();
    // Three calls give two entries: the assertion line is not recorded.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "[PoolManager] a {0} b");
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[1].text, "[PoolManager] value {x}");
    EXPECT_EQ(log.Entries()[1].level, LogLevel::Warning);
}

TEST(Singleton, FirstInstanceWinsDuplicateRemovesOnlyItselfAndALaterOneTakesOverSilently) {
    HeadlessPlayer player;
    LogCapture log;
    auto& first = GameObject::Create("First").AddComponent<PoolManager>();
    auto& dupObject = GameObject::Create("Second");
    auto& dup = dupObject.AddComponent<PoolManager>();
    // The reference lets the test see that the component is gone without touching a dangling
    // pointer.
    Ref<PoolManager> dupRef(&dup);
    EXPECT_EQ(PoolManager::instance(), &first);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[PoolManager] Existing instance found. Destroying this instance."));
    // The warning is already there when the duplicate is added, but its removal is checked only
    // after a frame.
    player.RunFrame();
    EXPECT_FALSE(dupRef);
    EXPECT_TRUE(dupObject.activeSelf());
    EXPECT_EQ(PoolManager::instance(), &first) << "the duplicate's destruction leaves the instance alone";

    // Removal is immediate here, so the cleared instance can be checked without running a frame.
    DestroyImmediate(first.gameObject().GetComponent<PoolManager>());
    EXPECT_FALSE(PoolManager::isInitialized());
    EXPECT_EQ(PoolManager::instance(), nullptr);
    // Drops the duplicate's warning from above, so the empty log below speaks for the later
    // instance alone.
    log.Clear();
    auto& later = GameObject::Create("Later").AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::instance(), &later);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Singleton, ASceneChangeClearsTheOldInstanceBeforeTheNewSceneWakes) {
    HeadlessPlayer player;
    player.runtime().RegisterScene("Assets/S/A", [](Scene& s) { s.CreateObject("C").AddComponent<PoolManager>(); });
    player.runtime().RegisterScene("Assets/S/B", [](Scene& s) { s.CreateObject("C").AddComponent<PoolManager>(); });
    player.LoadScene("A");
    // The id is kept instead of the pointer, because the old object goes with its scene and a new
    // one could be given the same address.
    auto aId = PoolManager::instance()->GetInstanceID();
    LogCapture log;
    player.LoadScene("B");
    ASSERT_NE(PoolManager::instance(), nullptr);
    EXPECT_NE(PoolManager::instance()->GetInstanceID(), aId);
    EXPECT_FALSE(log.ContainsSubstring("Existing instance"));
}

struct Beacons : ::testing::Test {
    HeadlessPlayer player;
    GameObject& Persistent(const std::string& name) {
        auto& o = GameObject::Create(name);
        SceneManager::DontDestroyOnLoad(o);
        return o;
    }
    static void Beacon(GameObject& o, const std::string& tag) { o.AddComponent<DDOLBeacon>()._UniqueName = tag; }
};

TEST_F(Beacons, LookupReturnsExactlyThePersistentRoots) {
    EXPECT_TRUE(TarnwickCore::Utilities::DontDestroyOnLoadObjects::GetDontDestroyOnLoadObjects().empty());
    auto& loader = Persistent("Loading Games Progress");
    // An object that was not made persistent, to show that the lookup leaves it out.
    GameObject::Create("Ordinary");
    auto roots = TarnwickCore::Utilities::DontDestroyOnLoadObjects::GetDontDestroyOnLoadObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], &loader);
    auto& marker = GameObject::Create("Self");
    // Adding this component makes its object persistent, which takes the count from one to two.
    marker.AddComponent<TarnwickCore::Utilities::DontDestroyOnLoad>();
    EXPECT_EQ(TarnwickCore::Utilities::DontDestroyOnLoadObjects::GetDontDestroyOnLoadObjects().size(), 2u);
}

TEST_F(Beacons, TrackerFindsChildBeaconsOnlyWhenLookingIntoChildrenAndEarlierRootsWin) {
    // "machine" sits on A's inactive child and on B, "top" on C and, as a second beacon, on B. A
    // deep search for "machine" finds the child although it is inactive; a shallow one passes over
    // A and gives B. B's second beacon counts only in the deep search, so "top" gives C when
    // shallow and B when deep.
    auto& rootA = Persistent("A");
    auto& child = rootA.CreateChild("Deep");
    Beacon(child, "machine");
    child.SetActive(false);
    auto& rootB = Persistent("B");
    Beacon(rootB, "machine");
    auto& rootC = Persistent("C");
    Beacon(rootC, "top");
    Beacon(rootB, "top");

    struct Case {
        std::string name;
        bool deep;
        GameObject* expected;
    } cases[] = {{"machine", true, &child}, {"machine", false, &rootB}, {"top", false, &rootC},
                 {"top", true, &rootB}, {"nothing", true, nullptr}};
    for (auto& c : cases) {
        // A new capture for each case keeps the counts apart: no line when something is found, one
        // when nothing is.
        LogCapture log;
        auto& t = GameObject::Create("Tracker").AddComponent<DDOLTracker>();
        t._NameToLocate = c.name;
        t._LookIntoChildren = c.deep;
        player.RunFrame();
        EXPECT_EQ(t.locatedObject(), c.expected) << c.name << " deep=" << c.deep;
        EXPECT_EQ(t.foundObject(), c.expected != nullptr);
        EXPECT_EQ(log.Entries().size(), c.expected ? 0u : 1u);
        Destroy(&t.gameObject());
    }
}

TEST_F(Beacons, TrackingGroupReportsKeysWithoutNamesAndUnknownKeys) {
    Beacon(Persistent("Net"), "network");
    auto& g = GameObject::Create("Group").AddComponent<DDOLTrackingGroup>();
    // Keys pair with names by position, so only the first "net" has one. The repeated "net" adds
    // no third entry and does not undo the first one's success.
    g._DDOLKeys = {"net", "extra", "net"};
    g._NamesToLocate = {"network"};
    LogCapture log;
    player.RunFrame();
    ASSERT_EQ(g.trackedObjects().size(), 2u);
    EXPECT_TRUE(g.trackedObjects().at("net").found());
    EXPECT_FALSE(g.trackedObjects().at("extra").found());
    EXPECT_EQ(log.Entries().size(), 2u) << log.Dump();

    auto& late = Persistent("Late");
    Beacon(late, "late");
    // "net" is still the first key, so it now stands for "late". Getting the new object shows that
    // the result tracked earlier is not reused.
    g._NamesToLocate = {"late"};
    EXPECT_EQ(g.GetTrackableObject("net"), &late) << "always searches again";
    log.Clear();
    EXPECT_EQ(g.GetTrackableObject("unknown"), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(QuitApplication, AsksTheApplicationToQuit) {
    HeadlessPlayer player;
    auto& q = GameObject::Create("Quit").AddComponent<TarnwickCore::Utilities::QuitApplication>();
    EXPECT_FALSE(player.QuitRequested());
    CallbackList onClick;
    // The method is bound by name, so this also checks that "Quit" can be called from a callback
    // list.
    onClick.AddPersistent(Ref<Object>(&q), "Quit");
    onClick.Invoke();
    EXPECT_TRUE(player.QuitRequested());
}

}  // namespace
