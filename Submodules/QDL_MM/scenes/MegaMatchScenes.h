// The Mega Match module's one registration: its scene and its object templates, registered
// with the current runtime by the program that links the game.
#pragma once

namespace Quendle::MegaMatch {

void RegisterScenes();

}  // namespace Quendle::MegaMatch
