/*
 * Decides whether a run gets a window and, if so, lets that window drive the player's frames.
 * Every early return leaves the player untouched, so the frame loop that follows the call in
 * RunProgram does the work instead.
 */
#include "app/Desktop.h"

#include <cstdlib>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#if QUENDLE_HAVE_DESKTOP
#include "engine/backend/DesktopPlayer.h"
#endif

namespace Quendle::App {

namespace {
bool HasDisplay() {
    // A variable set to an empty string counts as unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}
}  // namespace

void RunDesktop(Engine::HeadlessPlayer& player, const Options& options, const std::string& title) {
    // A scripted run is a terminal run by nature: its output is the record of what happened.
    if (options.headless || !options.script.empty()) return;
    if (!HasDisplay()) {
        Engine::Log::Info("No display: running without a window");
        return;
    }
#if QUENDLE_HAVE_DESKTOP
    Engine::DesktopConfig config;
    config.title = title;
    Engine::DesktopPlayer desktop(player, config);
    if (!desktop.IsOpen()) {
        Engine::Log::Warning("The window could not be opened (" + desktop.error() + "): running without a window");
        return;
    }
    desktop.Run(options.frames, options.seconds);
    // The caller's loop counts frames from zero, so without this a windowed run with --frames 100
    // would be followed by 100 more.
    player.runtime().Quit();
#else
    (void)player;
    (void)title;
    Engine::Log::Info("This build has no desktop player: running without a window");
#endif
}

}  // namespace Quendle::App
