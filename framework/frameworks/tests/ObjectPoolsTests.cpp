/*
 * Checks how pools reuse, grow and take back instances, and how the manager initialises and finds
 * pools. The fixture registers templates whose root carries a PoolableObject, and the tests then
 * make pools for them by key. Tests of a pool alone call Initialize themselves; those of the
 * manager set everything up between BeginBuild and EndBuild, so that it wakes with its settings in
 * place.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "framework/frameworks/ObjectPools/Pool.h"
#include "framework/frameworks/ObjectPools/PoolManager.h"

using namespace Engine;
using namespace TarnwickCore::Frameworks::ObjectPools;

namespace {

struct Pools : ::testing::Test {
    HeadlessPlayer player;
    LogCapture log;

    void Template(const std::string& key, const std::string& poolName, bool enabledOnStart) {
        // The lambda runs later, whenever an instance is made, so it captures the name and flag by
        // value.
        player.runtime().RegisterTemplate(key, "Piece", [poolName, enabledOnStart](GameObject& root) {
            auto& p = root.AddComponent<PoolableObject>();
            p._Name = poolName;
            p._IsEnabledOnStart = enabledOnStart;
        });
    }
    Pool& MakePool(GameObject& parent, const std::string& name, const std::string& key, int defaultMax = 10) {
        auto& o = parent.CreateChild(name);
        auto& pool = o.AddComponent<Pool>();
        // The fields can be filled after AddComponent because a pool reads them only when it is
        // initialised or asked for something.
        pool._ObjectPrefab = key;
        pool._DefaultMax = defaultMax;
        pool._Parent = &o.transform();
        return pool;
    }
    static int ActiveCount(const Pool& pool) {
        int n = 0;
        // Each live, active instance adds one; entries whose object has gone add nothing.
        for (auto& o : pool.objects()) n += o && o->gameObject().activeSelf();
        return n;
    }
};

TEST_F(Pools, InactiveInstancesAreReusedBeforeNewOnesAreMadeAndPlacedAsAsked) {
    Template("Assets/Prefabs/Coin", "Coin", false);
    auto& root = GameObject::Create("Pools");
    auto& pool = MakePool(root, "CoinPool", "Assets/Prefabs/Coin");
    pool.Initialize();
    ASSERT_EQ(pool.objects().size(), 10u);
    EXPECT_EQ(ActiveCount(pool), 0);
    EXPECT_EQ(pool.objects()[0]->gameObject().parent(), &pool.gameObject());

    // A set drops repeats, so a size of ten proves that no instance was handed out twice.
    std::set<PoolableObject*> handedOut;
    for (int i = 0; i < 10; ++i) handedOut.insert(pool.CreateObject());
    EXPECT_EQ(handedOut.size(), 10u);
    EXPECT_EQ(pool.objects().size(), 10u) << "the first ten reuse the instances made in advance";
    // All ten are now in use, so this request has to make another, and placement must work on a
    // new instance as well.
    PoolableObject* eleventh = pool.CreateObject(Vector3(3, 4, 0), 90.0f);
    EXPECT_EQ(pool.objects().size(), 11u);
    EXPECT_TRUE(eleventh->gameObject().activeSelf());
    EXPECT_EQ(eleventh->transform().position(), Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(eleventh->transform().rotationZ(), 90.0f);

    PoolableObject* first = pool.objects()[0].Get();
    pool.DestroyObject(first);
    EXPECT_TRUE(first->isAvailable());
    // The other ten are still active, so the returned one is the only candidate. Its new position
    // shows that the placement is applied on reuse too.
    EXPECT_EQ(pool.CreateObject(Vector3(1, 1, 0)), first) << "a returned object is handed out again";
    EXPECT_EQ(first->transform().position(), Vector3(1, 1, 0));
}

TEST_F(Pools, InstancesThatStartEnabledAreInUseSoEveryRequestMakesANewOne) {
    Template("Assets/Prefabs/Spark", "Spark", true);
    auto& pool = MakePool(GameObject::Create("Pools"), "SparkPool", "Assets/Prefabs/Spark", 3);
    pool.Initialize();
    // Initialize activated all three because of the template's flag, so none is free. The two
    // requests below each add one, which makes five.
    EXPECT_EQ(ActiveCount(pool), 3);
    pool.CreateObject();
    pool.CreateObject();
    EXPECT_EQ(pool.objects().size(), 5u);
    PoolableObject* second = pool.objects()[1].Get();
    pool.DestroyObject(second);
    // The returned instance is the only inactive one, so it is found before a new one would be
    // made and the count stays at five.
    EXPECT_EQ(pool.CreateObject(), second);
    EXPECT_EQ(pool.objects().size(), 5u);
}

TEST_F(Pools, ReturningAnObjectOfAnotherPoolIsReportedAndChangesNothing) {
    Template("Assets/Prefabs/Coin", "Coin", false);
    auto& root = GameObject::Create("Pools");
    auto& coins = MakePool(root, "CoinPool", "Assets/Prefabs/Coin", 1);
    auto& others = MakePool(root, "OtherPool", "Assets/Prefabs/Coin", 1);
    coins.Initialize();
    others.Initialize();
    // Both pools use the same template, so the refusal shows that membership depends on the pool's
    // own list and not on the kind of object.
    PoolableObject* foreign = others.CreateObject();
    coins.DestroyObject(foreign);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Pools/OtherPool/Piece(Clone) not part of this object pool: Pools/CoinPool"));
    EXPECT_TRUE(foreign->gameObject().activeSelf());
}

TEST_F(Pools, TheManagerInitialisesItsPoolsAndFindsThemByTheTemplatesKey) {
    Template("Assets/Prefabs/Coin", "Coin", false);
    Template("Assets/Prefabs/Gem", "Coin", false);  // the same key on another template
    Template("Assets/Prefabs/Star", "Star", false);
    player.runtime().BeginBuild();
    auto& root = GameObject::Create("Managers");
    auto& coins = MakePool(root, "CoinPool", "Assets/Prefabs/Coin");
    auto& gems = MakePool(root, "GemPool", "Assets/Prefabs/Gem");
    auto& manager = root.AddComponent<PoolManager>();
    manager._Pools = {Ref<Pool>(&coins), Ref<Pool>(&gems)};
    manager._OverridePoolDefaults = true;
    manager._OverridePoolDefaultValue = 2;
    player.runtime().EndBuild();
    // The override of two replaces the default of ten that MakePool gave both pools.
    EXPECT_EQ(coins.objects().size(), 2u);
    EXPECT_EQ(gems.objects().size(), 2u);
    // Both templates answer to "Coin", so the order in _Pools decides.
    EXPECT_EQ(manager.GetPool("Coin"), &coins);

    EXPECT_EQ(manager.GetPool("Nope"), nullptr);
    // The line combines the class prefix, the key asked for and the manager's own description,
    // which holds its object's name and full class name.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[PoolManager] Nope is not findable in Managers (TarnwickCore::Frameworks::ObjectPools::PoolManager)"));

    auto& stars = MakePool(root, "StarPool", "Assets/Prefabs/Star", 4);
    manager.AddPool(&stars);
    EXPECT_EQ(stars.objects().size(), 4u) << "an added pool uses its own default, never the override";
    EXPECT_EQ(manager.GetPool("Star"), &stars);
}

TEST_F(Pools, ADelayedManagerInitialisesBeforeItsFirstFrameAndASecondManagerMakesNothing) {
    Template("Assets/Prefabs/Coin", "Coin", false);
    player.runtime().BeginBuild();
    auto& root = GameObject::Create("Managers");
    auto& coins = MakePool(root, "CoinPool", "Assets/Prefabs/Coin", 3);
    auto& manager = root.AddComponent<PoolManager>();
    manager._Pools = {Ref<Pool>(&coins)};
    manager._DelayInitialization = true;
    // The second manager is created later in the same build, so the first is the one expected to
    // remain.
    auto& other = GameObject::Create("Second");
    auto& spare = MakePool(other, "SparePool", "Assets/Prefabs/Coin", 3);
    auto& duplicate = other.AddComponent<PoolManager>();
    duplicate._Pools = {Ref<Pool>(&spare)};
    Ref<PoolManager> duplicateRef(&duplicate);
    player.runtime().EndBuild();
    // The manager has woken by now but left its pools alone; they are filled in Start, during the
    // frame below.
    EXPECT_TRUE(coins.objects().empty());
    player.RunFrame();
    EXPECT_EQ(coins.objects().size(), 3u);
    // The duplicate was not told to wait, so it would have filled this pool on waking had it not
    // stopped at the instance check.
    EXPECT_TRUE(spare.objects().empty());
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(PoolManager::instance(), &manager);
}

}  // namespace
