// The hub's screens as a child sees them in the window, on a private Xvfb: the sign-in screen
// and the stage picker drawn in the look's colours and text where each scene puts its objects,
// and the sign-in's busy overlay turning. Each screenshot is also saved as a PNG beside the
// test program (screenshots/), for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "_PROJECT/Login.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "_PROJECT/tests/HubFixture.h"
#include "engine/backend/DesktopPainter.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/backend/tests/TestWindow.h"
#include "engine/backend/tests/VirtualDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Raycast.h"

using namespace Engine;
namespace Palette = Engine::Palette;

namespace {

bool Near(Color a, Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

std::string Show(Color c) { return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")"; }

class HubWindow : public HubTest::Hub {
protected:
    void SetUp() override {
        if (!DesktopTests::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X server could be started";
        Quendle::Container::RegisterHubScenes();
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(Player().LoadScene(scene));
        desktop_ = std::make_unique<DesktopPlayer>(Player(), DesktopTests::TestWindowConfig());
        ASSERT_TRUE(desktop_->IsOpen()) << desktop_->error();
        desktop_->Run(3);
    }
    void TearDown() override { desktop_.reset(); }

    // Takes the screen as the window shows it and keeps a copy for people.
    DesktopPicture Screenshot(const std::string& name) {
        return DesktopTests::Screenshot(*desktop_, QUENDLE_SCREENSHOT_DIR, name);
    }
    // A point of an object's rect, by fractions of its width and height from the top left.
    static std::pair<int, int> At(const DesktopPicture& picture, const std::string& path, float fx, float fy) {
        GameObject* o = GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {0, 0};
        Ui::Rect r = Ui::WorldRect(o->transform());
        return {static_cast<int>(r.xMin + fx * r.width()), picture.height - 1 - static_cast<int>(r.yMax - fy * r.height())};
    }
    static Color Pixel(const DesktopPicture& picture, const std::string& path, float fx, float fy) {
        auto [x, y] = At(picture, path, fx, fy);
        return picture.At(x, y);
    }
    // Pixels inside an object's rect near the colour.
    static int Count(const DesktopPicture& picture, const std::string& path, Color colour, float tolerance = 0.12f) {
        GameObject* o = GameObject::Find(path);
        if (!o) return -1;
        Ui::Rect r = Ui::WorldRect(o->transform());
        int count = 0;
        for (int y = picture.height - static_cast<int>(r.yMax); y < picture.height - static_cast<int>(r.yMin); ++y)
            for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); ++x)
                if (Near(picture.At(x, y), colour, tolerance)) ++count;
        return count;
    }

    std::unique_ptr<DesktopPlayer> desktop_;
};

TEST_F(HubWindow, TheSignInScreenIsDrawnInTheLooksColoursWithLargeText) {
    Open("LoginScene");
    DesktopPicture shot = Screenshot("sign-in");
    ASSERT_FALSE(shot.rgba.empty());
    struct Case {
        const char* what;
        const char* object;
        float fx, fy;
        Color expected;
    } cases[] = {
        {"the backdrop's sky at the top", "Canvas/Background", 0.5f, 0.01f, Palette::SkyTop},
        {"the backdrop's sand at the bottom", "Canvas/Background", 0.3f, 0.99f, Palette::SandBottom},
        {"the sign-in button's fill", "Canvas/LoginButton", 0.08f, 0.5f, Palette::Button},
        {"the user name field's edge", "Canvas/UsernameField", 0.5f, 0.02f, Palette::FieldEdge},
        {"the user name field's inside", "Canvas/UsernameField", 0.9f, 0.5f, Palette::Field},
        {"the help button's fill", "Canvas/HelpButton", 0.5f, 0.15f, Palette::Button},
    };
    for (const auto& c : cases) {
        Color seen = Pixel(shot, c.object, c.fx, c.fy);
        EXPECT_TRUE(Near(seen, c.expected)) << c.what << ": " << Show(seen);
    }
    // Text in ink where the labels are, large enough to be read from a child's seat.
    EXPECT_GT(Count(shot, "Canvas/Title", Palette::Ink), 1500) << "the title";
    EXPECT_GT(Count(shot, "Canvas/LoginButton/Text", Palette::Ink), 600) << "the button's label";
    EXPECT_GT(Count(shot, "Canvas/UsernameField/Placeholder", Palette::Ink, 0.45f), 300) << "the faded hint";
    // Nothing was left in the plain grey outlines of old.
    EXPECT_EQ(Count(shot, "Canvas/LoginButton", {0.5f, 0.5f, 0.5f, 1}, 0.02f), 0);
}

TEST_F(HubWindow, TheSignInBusyOverlayShowsATurningSpinner) {
    Open("LoginScene");
    auto* login = FindObjectOfType<Quendle::Container::Login>();
    ASSERT_NE(login, nullptr);
    login->ShowLoading(true);
    desktop_->Run(1);
    DesktopPicture first = Screenshot("sign-in-busy");
    Player().RunFor(0.25);
    DesktopPicture later = desktop_->Capture();
    const std::string spinner = "Canvas/LoadingImage/Spinner";
    EXPECT_GT(Count(first, spinner, Palette::Spinner, 0.1f), 100) << "the ring of dots is drawn";
    GameObject* o = GameObject::Find(spinner);
    ASSERT_NE(o, nullptr);
    Ui::Rect r = Ui::WorldRect(o->transform());
    int changed = 0;
    for (int y = first.height - static_cast<int>(r.yMax); y < first.height - static_cast<int>(r.yMin); ++y)
        for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); ++x)
            if (!Near(first.At(x, y), later.At(x, y), 0.05f)) ++changed;
    EXPECT_GT(changed, 50) << "the spinner moved";
}

TEST_F(HubWindow, TheStagePickerShowsFourSunnyStageButtonsWithTheirNames) {
    Open("StageSelectScene");
    DesktopPicture shot = Screenshot("stage-picker");
    ASSERT_FALSE(shot.rgba.empty());
    for (int stage = 1; stage <= 4; ++stage) {
        std::string button = "Canvas/Stage" + std::to_string(stage) + "Button";
        Color fill = Pixel(shot, button, 0.5f, 0.85f);
        EXPECT_TRUE(Near(fill, Palette::Button)) << button << ": " << Show(fill);
        EXPECT_GT(Count(shot, button + "/Text", Palette::Ink), 800) << button << "'s name";
        // Rounded: the very corner shows the backdrop, not the button.
        Color corner = Pixel(shot, button, 0.005f, 0.005f);
        EXPECT_FALSE(Near(corner, Palette::Button)) << button << ": " << Show(corner);
    }
    EXPECT_GT(Count(shot, "Canvas/Title", Palette::Ink), 1500) << "the title";
}

}  // namespace
