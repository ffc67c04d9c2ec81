// The level bubble view: a level drawn from its level-set entry with pictures from the asset
// store, the map pictures beside it, and bubble positions scaled to the screen.
#include <gtest/gtest.h>

#include "_PROJECT/LevelBubble.h"
#include "_PROJECT/tests/HubFixture.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Build.h"

using namespace Quendle::Container;

namespace {

// Puts a level bubble together by hand instead of loading a map scene, so that a test can draw one
// level with chosen pictures and look at the objects that result.
class BubbleView : public HubTest::Hub {
protected:
    // A bubble object as a map-building tool would make it, drawn from its entry.
    BubbleView() {
        auto& root = Engine::GameObject::Create("Bubble");
        bubble_ = &root.AddComponent<LevelBubble>();
        bubble_->levelBlob = &Engine::Ui::AddImage(root, "Blob");
        bubble_->levelSprite = &Engine::Ui::AddImage(root, "Number");
        auto& stars = root.AddComponent<StarCompletion>();
        for (int n = 1; n <= 3; ++n) {
            auto& star = root.CreateChild("Star" + std::to_string(n));
            (n == 1 ? stars.star1 : n == 2 ? stars.star2 : stars.star3) = &star;
        }
        bubble_->stars = &stars;
        auto& manager = root.AddComponent<AssociatedSpritesManager>();
        for (int n = 1; n <= 3; ++n) {
            auto& child = Engine::Ui::AddImage(root, "Picture" + std::to_string(n));
            // The pictures start hidden, so one that is active later was turned on by the drawing.
            child.gameObject().SetActive(false);
            (n == 1 ? manager.child1 : n == 2 ? manager.child2 : manager.child3) = &child;
        }
        bubble_->associatedSpriteManager = &manager;
        // Gives the new components a first frame before a test draws with them.
        Player().RunFrame();
    }
    // Runs the drawing to its end. SetSprite is a coroutine that loads pictures over several
    // steps, so the player has to run frames until it finishes. If it does not finish in time the
    // assertion leaves this helper, but the test that called it goes on.
    void Draw(bool locked, LevelType type, int level, int stars, MapCreationScriptableObject::AssociatedSpriteContainer pictures,
              int stage = 3) {
        auto done = bubble_->StartRoutine(bubble_->SetSprite(locked, type, level, stars, std::move(pictures), stage));
        ASSERT_TRUE(Player().RunUntil([&] { return !done.IsRunning(); }, 2)) << "every load ends";
    }
    // Tells a missing or hidden object, "(none)", from an image that has no picture yet, which
    // gives an empty key.
    static std::string KeyOf(const std::string& name) {
        auto* object = Engine::GameObject::Find(name);
        return object ? object->GetComponent<Engine::Ui::Image>()->spriteKey() : "(none)";
    }
    // Find passes over inactive objects, so finding one is enough to know that it is active.
    static bool Active(const std::string& name) {
        auto* object = Engine::GameObject::Find(name);
        return object != nullptr;
    }
    // Gives each of the three places its own position, and the first a scale of 2, so that a
    // mix-up of places would show.
    static MapCreationScriptableObject::AssociatedSpriteContainer Pictures(std::vector<std::string> incomplete,
                                                                           std::vector<std::string> complete) {
        MapCreationScriptableObject::AssociatedSpriteContainer c(std::move(incomplete), std::move(complete));
        c.position = {{10, 20, 0}, {30, 40, 0}, {50, 60, 0}};
        c.scale = {{2, 2, 1}, {1, 1, 1}, {1, 1, 1}};
        return c;
    }

    // Belongs to the Bubble object, so it is not deleted here.
    LevelBubble* bubble_ = nullptr;
};

// Passes a diamond, three stars and pictures on purpose: for a locked level all of them are
// ignored, and the bubble stays as the constructor left it, with its stars on and its pictures
// hidden.
TEST_F(BubbleView, ALockedLevelDrawsNothingNew) {
    Draw(true, LevelType::Diamond, 4, 3, Pictures({"Tent"}, {"Lion"}));
    EXPECT_EQ(KeyOf("Blob"), "");
    EXPECT_EQ(KeyOf("Number"), "");
    EXPECT_TRUE(Active("Star1") && Active("Star3"));
    EXPECT_FALSE(Active("Picture1"));
}

TEST_F(BubbleView, AnOpenLevelShowsItsNumberStarsAndTheMapPicturesOfItsState) {
    // With stars earned the second list is used. Its empty name takes up no place, so Lion and
    // Rhino land in places 1 and 2 and place 3 stays hidden.
    Draw(false, LevelType::Normal, 7, 2, Pictures({"Tent"}, {"Lion", "", "Rhino"}));
    EXPECT_EQ(KeyOf("Blob"), "") << "a normal level keeps its bubble";
    EXPECT_EQ(KeyOf("Number"), LevelBubble::NumberKey(7));
    EXPECT_TRUE(Active("Star1") && Active("Star2"));
    EXPECT_FALSE(Active("Star3"));
    EXPECT_EQ(KeyOf("Picture1"), "Assets/_PROJECT/Sprites/stage 3/Lion.png");
    EXPECT_EQ(KeyOf("Picture2"), "Assets/_PROJECT/Sprites/stage 3/Rhino.png") << "the empty name is skipped";
    EXPECT_FALSE(Active("Picture3"));
    auto* first = Engine::GameObject::Find("Picture1");
    EXPECT_EQ(first->transform().localPosition(), Engine::Vector3(10, 20, 0));
    EXPECT_EQ(first->transform().localScale(), Engine::Vector3(2, 2, 1));

    // Draws the same bubble again, so what the first drawing turned on has to be undone: the stars
    // go off and Tent replaces Lion.
    Draw(false, LevelType::Diamond, 7, 0, Pictures({"Tent"}, {"Lion"}));
    EXPECT_EQ(KeyOf("Blob"), LevelBubble::DiamondKey());
    EXPECT_FALSE(Active("Star1"));
    EXPECT_EQ(KeyOf("Picture1"), "Assets/_PROJECT/Sprites/stage 3/Tent.png") << "no stars: the unfinished picture";
}

// A picture that fails to load gives up its place: Lion is second in the list but is shown in the
// first place.
TEST_F(BubbleView, APictureThatCannotBeLoadedIsLeftOutWithAWarning) {
    Draw(false, LevelType::Normal, 2, 1, Pictures({}, {"NoSuchPicture", "Lion"}));
    EXPECT_EQ(KeyOf("Picture1"), "Assets/_PROJECT/Sprites/stage 3/Lion.png");
    EXPECT_FALSE(Active("Picture2"));
    EXPECT_TRUE(log_.ContainsSubstring("No texture for the level map at Assets/_PROJECT/Sprites/stage 3/NoSuchPicture.png"));
}

// The cases work out to a scale of screen height / 768 for x and y, with z left alone. A height of
// 1536 doubles {100, 50, 5} to {200, 100, 5}. Half the width the background leaves free is then
// added to x.
TEST_F(BubbleView, BubblePositionsFollowTheScreenHeightAndTheBackgroundsMargin) {
    auto& device = Player().runtime().device();
    auto& setup = Engine::GameObject::Create("Map").AddComponent<BackgroundSetup>();
    auto& background = Engine::Ui::AddImage(setup.gameObject(), "Background");
    setup.backgroundImage = &background;
    struct Case {
        int width, height;
        Engine::Vector2 backgroundSize;
        Engine::Vector3 expected;
    } cases[] = {
        {2048, 1536, {2048, 1536}, {200, 100, 5}},
        {2400, 768, {1024, 768}, {688 + 100, 50, 5}},  // centred: (2400 - 1024) / 2 on each side
        {1024, 768, {2048, 768}, {100, 50, 5}},         // wider than the screen: no margin
    };
    // No frame runs between the changes, so the sizes must be read at the time of the call. In the
    // last case half the difference would be (1024 - 2048) / 2 = -512, which counts as 0.
    for (const auto& c : cases) {
        device.screenWidth = c.width;
        device.screenHeight = c.height;
        background.transform().sizeDelta = c.backgroundSize;
        EXPECT_EQ(setup.ScaleToApplyToPositionOfLevelBubble({100, 50, 5}), c.expected) << c.width << "x" << c.height;
    }

    setup.levelBlobs = {&Engine::GameObject::Create("Blob1"), &Engine::GameObject::Create("Blob2")};
    setup.DestroyLevelBubbles();
    // Destroyed objects go at the end of a frame, so one has to pass before looking for them.
    Player().RunFrame();
    EXPECT_EQ(Engine::GameObject::Find("Blob1"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("Blob2"), nullptr);
}

}  // namespace
