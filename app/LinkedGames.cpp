#include "app/LinkedGames.h"

#include "Submodules/QDL_SM/scenes/SMScenes.h"

namespace Quendle::App {

void RegisterLinkedGames() {
    // One line per game as its scenes are built.
    Quendle::SoundManipulation::RegisterScenes();
}

}  // namespace Quendle::App
