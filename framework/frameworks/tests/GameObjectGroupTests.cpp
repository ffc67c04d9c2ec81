/*
 * Builds a small hierarchy and checks which of its objects are lit after each group operation.
 * Build fills in the settings while waking is held back, and Shown condenses the result into a
 * string such as "BX", so one comparison covers all four children. X is excluded from the group
 * and starts lit, which shows that objects outside the member list are left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/HeadlessPlayer.h"
#include "framework/frameworks/GameObjectGroup.h"

using namespace Engine;
using TarnwickCore::Frameworks::GameObjectGroup;

namespace {

// A group object with children A, B, C (and an excluded X), built as a scene builder would:
// the settings are filled before the group wakes.
struct Group : ::testing::Test {
    HeadlessPlayer player;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    GameObject* x = nullptr;
    GameObjectGroup* group = nullptr;

    void Build(bool onlyWhenActive, bool persistentC, bool fromHierarchy = true, bool groupObjectActive = true) {
        player.runtime().BeginBuild();
        auto& root = GameObject::Create("Tabs");
        a = &root.CreateChild("A");
        b = &root.CreateChild("B");
        c = &root.CreateChild("C");
        x = &root.CreateChild("X");
        group = &root.AddComponent<GameObjectGroup>();
        group->_ExcludedObjects.emplace_back(x);
        group->_InitialActiveObject = b;
        group->_OnlyEnabledWhenActive = onlyWhenActive;
        group->_InitialiseFromHierarchy = fromHierarchy;
        if (persistentC) group->_PersistentObjects.emplace_back(c);
        // An inactive root puts off Awake past EndBuild, until a test activates it.
        if (!groupObjectActive) root.SetActive(false);
        player.runtime().EndBuild();
    }
    // Letters come in the fixed order A, B, C, X. Each object's own flag is read, so an inactive
    // root does not empty the string.
    std::string Shown() const {
        std::string s;
        for (auto* o : {a, b, c, x})
            if (o->activeSelf()) s += o->name();
        return s;
    }
};

TEST_F(Group, CreationShowsOnlyTheInitialMemberAndLeavesExcludedChildrenAlone) {
    Build(false, false);
    // Of the three members A and C go off and B stays on; X keeps its state.
    EXPECT_EQ(Shown(), "BX");
    ASSERT_EQ(group->gameObjects().size(), 3u);
    EXPECT_EQ(group->activeGameObject(), b);
}

TEST_F(Group, SwitchingAndClearingWithAndWithoutPersistentMembers) {
    struct Case {
        // The flag matters only after clearing: when true, C goes dark too and "X" is left.
        // Choosing the outsider lights C again, since some object is then active even though it is
        // no member.
        bool onlyWhenActive;
        const char* afterSetC;
        const char* afterClear;
        const char* afterSetOutsider;
    } cases[] = {
        {false, "CX", "CX", "CX"},  // C is persistent and also the active one
        {true, "CX", "X", "CX"},
    };
    for (auto& k : cases) {
        Build(k.onlyWhenActive, true);
        EXPECT_EQ(Shown(), "BCX");
        group->SetActive(c);
        EXPECT_EQ(Shown(), k.afterSetC);
        group->ClearActive();
        EXPECT_EQ(Shown(), k.afterClear);
        x->SetActive(false);
        group->SetActive(x);  // not a member: members go dark but the outsider is not touched
        x->SetActive(true);
        EXPECT_EQ(Shown(), k.afterSetOutsider);
        EXPECT_EQ(group->activeGameObject(), x);
        DestroyImmediate(&group->gameObject());
    }
}

TEST_F(Group, PersistentMembersAreAddedOnceAndRemovalAlwaysRefreshes) {
    Build(false, false);
    group->AddPersistentObject(a);
    EXPECT_EQ(Shown(), "ABX");
    // Switched off behind the group's back, so that a refresh can be noticed: "BX" means none took
    // place, "ABX" means one did.
    a->SetActive(false);
    group->AddPersistentObject(a);  // already persistent: no refresh
    EXPECT_EQ(Shown(), "BX");
    EXPECT_EQ(group->persistentObjects().size(), 1u);
    EXPECT_FALSE(group->RemovePersistentObject(c));
    EXPECT_EQ(Shown(), "ABX") << "removal refreshes even when the object was not persistent";
    EXPECT_TRUE(group->RemovePersistentObject(a));
    EXPECT_EQ(Shown(), "BX");
}

TEST_F(Group, AGroupNotBuiltFromTheHierarchyDoesNothingAtCreation) {
    Build(false, false, false);
    // Awake returns before it reads the children or the initial object, so B is not chosen and
    // everything stays lit.
    EXPECT_EQ(Shown(), "ABCX");
    EXPECT_TRUE(group->gameObjects().empty());
    EXPECT_EQ(group->activeGameObject(), nullptr);
}

TEST_F(Group, AChoiceMadeBeforeTheGroupWakesIsKept) {
    Build(false, false, true, false);
    // With an empty member list this only stores the reference. Awake later finds it set and does
    // not put B in its place.
    group->SetActive(c);  // the group's object is inactive: the group has not woken, no members yet
    group->gameObject().SetActive(true);
    EXPECT_EQ(group->activeGameObject(), c);
    EXPECT_EQ(Shown(), "CX");
}

}  // namespace
