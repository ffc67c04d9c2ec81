// The games this program links: each registers its scenes with the engine and tells the hub
// what a launch writes into its settings. Called once per player, after the hub's scenes, so
// a game's own scene replaces any stand-in registered under its path.
#pragma once

namespace Quendle::App {

void RegisterLinkedGames();

}  // namespace Quendle::App
