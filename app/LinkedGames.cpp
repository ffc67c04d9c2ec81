#include "app/LinkedGames.h"

#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"

namespace Quendle::App {

void RegisterLinkedGames() {
    // One line per game as its scenes are built.
    Quendle::WordBuilder::RegisterScenes();
}

}  // namespace Quendle::App
