// The hub's scene registry: every hub scene registered under "Assets/_PROJECT/Scenes/{name}"
// with its builder, and a stand-in under each game's scene path until the program links the
// game's own scenes. The scene names, level counts and once-per-level flags are in SceneTable.h.
#pragma once
#include "_PROJECT/SceneTable.h"

#include "engine/core/Scene.h"

#include <string>
#include <utility>
#include <vector>

namespace Quendle::Container {

// Every hub scene's name and builder, in the order of the scene table.
std::vector<std::pair<std::string, Engine::SceneBuilder>> HubSceneTable();
// Registers every hub scene with the current runtime (once per player), and a stand-in under
// each game's scene path.
void RegisterHubScenes();
// The names of the hub's scenes, in the order of the scene table.
std::vector<std::string> HubSceneNames();

}  // namespace Quendle::Container
