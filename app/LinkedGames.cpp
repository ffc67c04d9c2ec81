#include "app/LinkedGames.h"

namespace Quendle::App {

void RegisterLinkedGames() {
    // One line per game as its scenes are built.
}

}  // namespace Quendle::App
