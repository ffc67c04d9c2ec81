#include "app/LinkedGames.h"

#include "Submodules/QDL_SnS/SoundsAndSymbols.h"
#include "Submodules/QDL_MM/scenes/MegaMatchScenes.h"

namespace Quendle::App {

void RegisterLinkedGames() {
    // One line per game as its scenes are built.
    SoundsAndSymbols::RegisterScenes();
    MegaMatch::RegisterScenes();
}

}  // namespace Quendle::App
