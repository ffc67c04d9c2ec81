// What a program that links Sounds and Symbols calls once its engine runs: the game's scene
// and templates registered, and the hub's launch told how to hand the game its stage and level.
#pragma once

namespace Quendle::SoundsAndSymbols {

void RegisterScenes();

}  // namespace Quendle::SoundsAndSymbols
