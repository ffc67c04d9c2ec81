// What the window tests share: a window that runs its frames as fast as they come, with no
// sound device, and captures of its screen kept as PNGs for a person to look at.
#pragma once
#include <filesystem>
#include <string>

#include "engine/backend/DesktopPlayer.h"

namespace DesktopTests {

inline Engine::DesktopConfig TestWindowConfig() {
    Engine::DesktopConfig config;
    config.vsync = false;
    config.paceFrames = false;
    config.media.sound = false;
    return config;
}

// The screen as the window shows it; a copy is saved as `folder`/`name`.png.
inline Engine::DesktopPicture Screenshot(Engine::DesktopPlayer& window, const std::string& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    window.SaveCapture(folder + "/" + name + ".png");
    return window.Capture();
}

}  // namespace DesktopTests
