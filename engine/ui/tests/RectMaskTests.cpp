// Rect masks: the pointer hits what lies under a mask only inside the mask's rect (nested masks
// overlap), and the input driver does not count an object wholly outside its mask as shown.
#include <gtest/gtest.h>

#include "engine/ui/RectMask.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;
using namespace Engine::Ui;
using UiTests::UiTest;

namespace {

class RectMaskTest : public UiTest {
protected:
    // A 100x100 window at the screen centre holding a strip 100 wide and 300 tall, centred on it.
    GameObject& window = AddRect(canvas, "Window", {.position = {}, .size = {100, 100}});
    RectMask2D& mask = window.AddComponent<RectMask2D>();
    GameObject& strip = AddImage(window, "Strip", {.rect = {.position = {}, .size = {100, 300}}}).gameObject();
    GameObject& below = Square(canvas, "Below", {960, 640}, 40);  // under the strip's top end
};

TEST_F(RectMaskTest, HitsAndVisibilityFollowTheMask) {
    below.transform().SetAsFirstSibling();  // drawn under the window
    const Vector2 centre{960, 540}, top{960, 640};
    EXPECT_EQ(TopName(centre), "Strip");
    EXPECT_EQ(TopName(top), "Below") << "the strip is not hit outside its window";
    EXPECT_TRUE(input.IsShown("Strip"));

    // Moved wholly out of the window, the strip is neither hit nor shown.
    strip.transform().SetLocalPosition({0, 250, 0});
    EXPECT_EQ(TopName(top), "Below");
    EXPECT_FALSE(input.IsShown("Strip"));

    // A disabled mask clips nothing.
    mask.SetEnabled(false);
    EXPECT_EQ(TopName({960, 800}), "Strip");
    EXPECT_TRUE(input.IsShown("Strip"));
}

TEST_F(RectMaskTest, NestedMasksClipToTheirOverlap) {
    // A second window over the right half of the first.
    auto& inner = AddRect(window, "Inner", {.position = {50, 0}, .size = {100, 100}});
    inner.AddComponent<RectMask2D>();
    strip.SetParent(&inner, true);
    auto clip = ClipRect(strip);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->xMin, 960);
    EXPECT_FLOAT_EQ(clip->xMax, 1010);
    EXPECT_FLOAT_EQ(clip->yMin, 490);
    EXPECT_FLOAT_EQ(clip->yMax, 590);
    EXPECT_EQ(TopName({940, 540}), "none");
    EXPECT_EQ(TopName({980, 540}), "Strip");
    EXPECT_FALSE(ClipRect(below)) << "no mask above: nothing clipped";
}

}  // namespace
