#include "app/LinkedGames.h"

#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "Submodules/QDL_HW/HandWriting.h"
#include "Submodules/QDL_SnS/SoundsAndSymbols.h"
#include "Submodules/QDL_MM/scenes/MegaMatchScenes.h"
#include "Submodules/QDL_SM/scenes/SMScenes.h"

namespace Quendle::App {

void RegisterLinkedGames() {
    // One line per game as its scenes are built.
    Quendle::WordBuilder::RegisterScenes();
    SoundsAndSymbols::RegisterScenes();
    MegaMatch::RegisterScenes();
    Quendle::SoundManipulation::RegisterScenes();
    HandWriting::RegisterScenes();
}

}  // namespace Quendle::App
