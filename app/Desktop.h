// The windowed run of the quendle program.
#pragma once
#include <string>

#include "app/Options.h"

namespace Engine {
class HeadlessPlayer;
}

namespace Quendle::App {

// Runs the program in a window when this run is to have one: not --headless, not a scripted
// run, a display there (DISPLAY or WAYLAND_DISPLAY) and the desktop player built in. The window
// runs the player's frames on real time until it is closed, the application quits, or
// --frames / --seconds pass; then the player is left quitting, so the caller's own frame loop
// runs no more. Without a window one information line says why, the player is left as it was,
// and the caller runs the frames itself.
void RunDesktop(Engine::HeadlessPlayer& player, const Options& options, const std::string& title = "Quendle");

}  // namespace Quendle::App
