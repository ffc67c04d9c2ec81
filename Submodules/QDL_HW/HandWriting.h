// What a program that links Handwriting calls once its engine runs: the game's scene and the
// letter templates registered.
#pragma once

namespace Quendle::HandWriting {

void RegisterScenes();

}  // namespace Quendle::HandWriting
