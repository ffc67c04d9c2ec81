/*
 * Checks the extension helpers against fixed inputs and exact results, with weight on edges: ties,
 * reversed bounds, overflow, absent text and zero-length segments. The number, text and vector
 * tests call pure functions and need no engine. The hierarchy test creates a player first, builds
 * a small tree, and runs a frame to let deferred destruction finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/backend/HeadlessPlayer.h"
#include "framework/extensions/GameObjectExtensions.h"
#include "framework/extensions/NumericExtensions.h"
#include "framework/extensions/StringExtensions.h"
#include "framework/extensions/TransformExtensions.h"
#include "framework/extensions/VectorExtensions.h"

using namespace Engine;
using namespace TarnwickCore::Extensions;

TEST(NumericExtensions, ClampHasExactlyThreeOutcomes) {
    // The last two rows have min above max, which fixes the order of the tests: 1 is below 3 and
    // gives min, while 4 passes that test, exceeds 0 and gives max.
    struct Case {
        int val, min, max, expected;
    } cases[] = {{5, 0, 2, 2}, {-1, 0, 2, 0}, {2, 0, 2, 2}, {0, 0, 2, 0}, {1, 3, 0, 3}, {4, 3, 0, 0}};
    for (auto& c : cases) EXPECT_EQ(NumericExtensions::Clamp(c.val, c.min, c.max), c.expected) << c.val;
    // Not a number ranks below every number here, so the lower bound comes back.
    EXPECT_EQ(NumericExtensions::Clamp(std::nanf(""), -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(NumericExtensions::ClampLower(-3, 0), 0);
    EXPECT_EQ(NumericExtensions::ClampUpper(3, 2), 2);
}

TEST(NumericExtensions, SnapToNearestGridPointLowerOnTies) {
    // With reference 1 the grid runs 1, 6, 11, so 9 is 3 from 6 and 2 from 11 and goes up. The row
    // with width 0 expects its value back unchanged.
    struct Case {
        float val, width, ref, expected;
    } cases[] = {{7, 5, 0, 5}, {8, 5, 0, 10}, {7.5f, 5, 0, 5}, {-3, 5, 0, -5}, {9, 5, 1, 11}, {3, 0, 0, 3}, {-7.5f, 5, 0, -10}};
    for (auto& c : cases) {
        EXPECT_EQ(NumericExtensions::SnapTo(c.val, c.width, c.ref), c.expected) << c.val;
        // Only whole values are repeated with the integer overload. Cutting -7.5 to -7 would snap
        // to -5 instead of the expected -10.
        if (c.val == std::floor(c.val)) {
            EXPECT_EQ(NumericExtensions::SnapTo(static_cast<int>(c.val), static_cast<int>(c.width), static_cast<int>(c.ref)),
                      static_cast<int>(c.expected))
                << c.val;
        }
    }
}

TEST(StringExtensions, ParsingGivesTheDefaultOnAnyFailure) {
    // Default -1 marks failure. Spaces around a number are accepted, trailing letters are not, and
    // 99999999999 fails because it exceeds 32 bits.
    struct Case {
        std::optional<std::string_view> text;
        int expected;
    } cases[] = {{std::nullopt, -1}, {"", -1}, {"12a", -1}, {"99999999999", -1}, {" 42 ", 42}, {"-7", -7}, {"abc", -1}};
    for (auto& c : cases) EXPECT_EQ(StringExtensions::ToInt(c.text, -1), c.expected) << (c.text ? *c.text : "<absent>");
    EXPECT_EQ(StringExtensions::ToInt("x"), 0);
    EXPECT_EQ(StringExtensions::ToShort("40000", 5), 5);
    EXPECT_EQ(StringExtensions::ToLong("9000000000"), 9000000000LL);
    EXPECT_EQ(StringExtensions::ToFloat("1.5"), 1.5f);
    // 1e39 is above the largest float, about 3.4e38, so the default is expected and not infinity.
    EXPECT_EQ(StringExtensions::ToFloat("1e39", 2), 2.0f);
    // Commas are accepted as group separators in reals.
    EXPECT_EQ(StringExtensions::ToDouble("1,234.5"), 1234.5);
    EXPECT_EQ(StringExtensions::ToDouble("nope", 0.5f), 0.5);
}

TEST(VectorExtensions, ProjectionAndDistance) {
    Vector3 a{0, 0, 0}, b{10, 0, 0};
    // The point lies 3 off the line, which does not matter: 50 / 100 = 0.5.
    EXPECT_EQ(VectorExtensions::InverseLerp(Vector3{5, 3, 0}, a, b), 0.5f);
    EXPECT_EQ(VectorExtensions::InverseLerp(Vector3{20, 0, 0}, a, b), 1.0f);
    EXPECT_EQ(VectorExtensions::InverseLerp(Vector3{-5, 0, 0}, a, b), 0.0f);
    // Tested with isnan because such a value is unequal even to itself.
    EXPECT_TRUE(std::isnan(VectorExtensions::InverseLerp(Vector3{1, 0, 0}, a, a)));
    // The distance is exactly 5, so this fixes the limit as inclusive; the next point is about
    // 5.008 away.
    EXPECT_TRUE(VectorExtensions::IsWithinDistanceFrom(Vector2{3, 4}, Vector2{0, 0}, 5));
    EXPECT_FALSE(VectorExtensions::IsWithinDistanceFrom(Vector2{3, 4.01f}, Vector2{0, 0}, 5));
    EXPECT_EQ(VectorExtensions::SetZ(Vector3{1, 2, 3}, 9), Vector3(1, 2, 9));
}

TEST(HierarchyExtensions, PathsSearchLayersAndChildDestruction) {
    HeadlessPlayer player;
    auto& root = GameObject::Create("Root");
    auto& first = root.CreateChild("First");
    auto& deep = first.CreateChild("Inner").CreateChild("Target");
    // A second "Target" nearer the root but later in child order. The search must still return the
    // deep one, which a breadth-first search would not.
    root.CreateChild("Target");
    EXPECT_EQ(TransformExtensions::PathInHierarchy(root.transform()), "Root");
    EXPECT_EQ(GameObjectExtensions::PathInHierarchy(deep), "Root/First/Inner/Target");
    EXPECT_EQ(TransformExtensions::FindRecursively(root.transform(), "Target"), &deep.transform());
    EXPECT_EQ(TransformExtensions::FindRecursively(root.transform(), "Root"), nullptr);

    root.SetLayer(3);
    GameObjectExtensions::SetLayerRecursively(root, 5);
    EXPECT_EQ(root.layer(), 3);
    EXPECT_EQ(deep.layer(), 5);

    TransformExtensions::DestroyChildren(root.transform());
    // Both direct children, "First" and the second "Target", are still listed until RunFrame ends
    // the frame.
    EXPECT_EQ(root.children().size(), 2u) << "destruction waits for the end of the frame";
    player.RunFrame();
    EXPECT_TRUE(root.children().empty());
}
