// Fitting to narrow screens: the factor from the screen's shape, shrinking only below 1 while the
// object keeps its world position, and the diagonal in inches.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/ScreenFit.h"
#include "engine/ui/tests/UiFixture.h"

using namespace Engine;

namespace {

// The factor is 5 x width / height / 7.5. For 1200 x 1000 that is 6 / 7.5 = 0.8, so the button
// shrinks; 1500 x 1000 gives exactly 1, and 1920 x 1080 gives about 1.19, which leaves the scale
// at 1.
TEST(ScreenFit, TheFactorFollowsTheScreensShapeAndShrinksOnlyBelowOne) {
    struct Case {
        int width, height;
        float factor;  // against 7.5 world units
        float scale;
    } cases[] = {{1920, 1080, 5.0f * 1920 / 1080 / 7.5f, 1}, {1200, 1000, 0.8f, 0.8f}, {1500, 1000, 1, 1}};
    for (const auto& c : cases) {
        UiTests::UiWorld w;
        // The device belongs to the current runtime, so the world has to exist before it is read.
        auto& device = Runtime::Current().device();
        device.screenWidth = c.width;
        device.screenHeight = c.height;
        GameObject& button = Ui::AddRect(w.canvas, "Home", {.position = {-300, 200}, .size = {100, 100}});
        // Taken after the screen size is set, so the comparison covers just the shrinking.
        const Vector3 before = button.transform().position();
        const float f = Ui::ScreenFactor(7.5f);
        EXPECT_FLOAT_EQ(f, c.factor) << c.width << "x" << c.height;
        Ui::ShrinkToFit(button, f);
        EXPECT_FLOAT_EQ(button.transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(button.transform().localScale().z, 1);
        EXPECT_FLOAT_EQ(button.transform().position().x, before.x);
        EXPECT_FLOAT_EQ(button.transform().position().y, before.y);
    }
}

TEST(ScreenFit, TheDiagonalInInchesComesFromThePixelsAndTheDpi) {
    // Not used by name, but it supplies the runtime whose device is read next.
    HeadlessPlayer player;
    auto& device = Runtime::Current().device();
    device.screenWidth = 1200;
    device.screenHeight = 900;
    device.dpi = 300;
    // The diagonal of 1200 x 900 is 1500 pixels, and 1500 / 300 = 5.
    EXPECT_FLOAT_EQ(Ui::ScreenDiagonalInches(), 5.0f);
    device.dpi = 0;
    EXPECT_TRUE(std::isinf(Ui::ScreenDiagonalInches())) << "no dpi: no size to go by";
}

}  // namespace
