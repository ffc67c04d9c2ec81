#include "Submodules/QDL_MM/scenes/MegaMatchScenes.h"

#include "Submodules/QDL_MM/SceneKeys.h"
#include "Submodules/QDL_MM/scenes/Celebrations.h"
#include "Submodules/QDL_MM/scenes/MMMainScene.h"
#include "engine/core/Scene.h"

namespace Quendle::MegaMatch {

void RegisterScenes() {
    Engine::SceneManager::RegisterScene(kMainScenePath, BuildMMMainScene);
    RegisterCelebrations();
}

}  // namespace Quendle::MegaMatch
