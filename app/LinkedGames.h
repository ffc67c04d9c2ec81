// The games this program links: each registers its scenes with the engine and tells the hub
// what a launch writes into its settings. Called once per player, after the hub's scenes, so
// a game's own scene replaces any stand-in registered under its path.
#pragma once
#include <filesystem>

namespace Quendle::App {

void RegisterLinkedGames();

// Headless, where nothing is streamed, each level film plays for the length of the content's
// film of its name, as the back-end would serve it.
void TimeLevelFilms(const std::filesystem::path& content);

}  // namespace Quendle::App
