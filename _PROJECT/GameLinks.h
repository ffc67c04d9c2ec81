// What the program that links a game tells the hub about it. The hub never includes a game's
// headers: a game's module registers its scenes with the engine, and the program sets here the
// one step of a launch that writes into a game's own settings (its stage and level).
#pragma once
#include <functional>
#include <string>

namespace Quendle::Container::GameLinks {

// Writes the stage and level of a launch into a game's own settings.
using StageLevelWriter = std::function<void(int stage, int level)>;

// Set by the program for "SoundsAndSymbols" and "SoundManipulation"; replaces an earlier one.
void SetStageLevelWriter(const std::string& gameName, StageLevelWriter writer);
// Runs the writer set for the game; false (and nothing written) when none is set.
bool WriteStageLevel(const std::string& gameName, int stage, int level);
// Tests: forget every writer.
void Reset();

}  // namespace Quendle::Container::GameLinks
