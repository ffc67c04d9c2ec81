/*
 * Registers the game scene's builder under its path and then has the letter templates registered
 * too.
 */
#include "Submodules/QDL_HW/HandWriting.h"

#include "Submodules/QDL_HW/scenes/HWScenes.h"
#include "engine/core/Scene.h"

namespace Quendle::HandWriting {

void RegisterScenes() {
    Engine::SceneManager::RegisterScene(kMainScenePath, BuildMainScene);
    RegisterLetterTemplates();
}

}  // namespace Quendle::HandWriting
