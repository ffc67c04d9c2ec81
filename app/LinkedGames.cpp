#include "app/LinkedGames.h"

#include "Submodules/QDL_HW/HandWriting.h"
#include "Submodules/QDL_SnS/SoundsAndSymbols.h"

namespace Quendle::App {

void RegisterLinkedGames() {
    // One line per game as its scenes are built.
    SoundsAndSymbols::RegisterScenes();
    HandWriting::RegisterScenes();
}

}  // namespace Quendle::App
