// The end-of-level celebrations "Stage{stage}_{Bounce|Explosion|LtR|TtB}_{n}" as object
// templates: a full-screen overlay of stars and praise above the game.
#pragma once

namespace Quendle::MegaMatch {

// Registers the templates of stages 1 to 4 that the current runtime does not have yet (another
// game of the program may have registered them first).
void RegisterCelebrations();

}  // namespace Quendle::MegaMatch
