/*
 * Registers the scene's builder under its path, then the shared celebration templates, which go
 * into whichever runtime is current at the call.
 */
#include "Submodules/QDL_MM/scenes/MegaMatchScenes.h"

#include "Submodules/QDL_MM/SceneKeys.h"
#include "Submodules/QDL_MM/scenes/MMMainScene.h"
#include "Submodules/QDL_MM/shared/Celebrations.h"
#include "engine/core/Scene.h"

namespace Quendle::MegaMatch {

void RegisterScenes() {
    Engine::SceneManager::RegisterScene(kMainScenePath, BuildMMMainScene);
    Shared::RegisterCelebrations();
}

}  // namespace Quendle::MegaMatch
