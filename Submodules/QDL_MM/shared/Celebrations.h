// The end-of-level celebrations "Stage{stage}_{Bounce|Explosion|LtR|TtB}_{n}" (Bounce and LtR
// in two kinds, Explosion and TtB in three) as object templates shared by every game that ends
// a level with one: a full-screen overlay of praise and stars above the game, and an animator
// whose one state, named after the kind, lasts five seconds.
#pragma once
#include <string>
#include <vector>

namespace Quendle::Shared {

// The template keys of a stage, in the order above.
std::vector<std::string> CelebrationTemplateKeys(int stage);
// Registers the templates of stages 1 to 4 with the current runtime (again on a new runtime;
// registering twice changes nothing).
void RegisterCelebrations();

}  // namespace Quendle::Shared
