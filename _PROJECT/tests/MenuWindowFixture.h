// A game's menus in the desktop window on a private X server, over a headless fixture of the
// game alone: captures of the screen as a child sees it, each also saved as a PNG beside the
// test program (screenshots/) for a person to look at, and counts of pixels near a colour
// within an object's rect.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/DesktopPainter.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/backend/tests/TestWindow.h"
#include "engine/backend/tests/VirtualDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Raycast.h"

namespace QuendleTest {

template <typename Fixture>
class MenuWindow : public Fixture {
protected:
    void SetUp() override {
        if (!DesktopTests::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X server could be started";
        window_ = std::make_unique<Engine::DesktopPlayer>(this->Player(), DesktopTests::TestWindowConfig());
        if (!window_->IsOpen()) GTEST_SKIP() << window_->error();
    }
    void TearDown() override { window_.reset(); }

    // Draws a few frames and takes the screen, keeping a copy named `name`.png.
    Engine::DesktopPicture Shot(const std::string& name) {
        window_->Run(2);
        return DesktopTests::Screenshot(*window_, QUENDLE_SCREENSHOT_DIR, name);
    }
    // Pixels inside the rect of the object at `path` near the colour; -1 without the object.
    static int Count(const Engine::DesktopPicture& picture, const std::string& path, Engine::Color colour, float tolerance = 0.1f) {
        Engine::GameObject* o = Engine::GameObject::Find(path);
        if (!o) return -1;
        Engine::Ui::Rect r = Engine::Ui::WorldRect(o->transform());
        int count = 0;
        for (int y = picture.height - static_cast<int>(r.yMax); y < picture.height - static_cast<int>(r.yMin); ++y)
            for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); ++x) {
                Engine::Color c = picture.At(x, y);
                if (std::abs(c.r - colour.r) < tolerance && std::abs(c.g - colour.g) < tolerance &&
                    std::abs(c.b - colour.b) < tolerance)
                    ++count;
            }
        return count;
    }

    std::unique_ptr<Engine::DesktopPlayer> window_;
};

}  // namespace QuendleTest
