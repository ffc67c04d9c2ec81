/*
 * Registers the play scene's builder under its path, then the object templates, and gives the hub
 * a writer that passes its stage and level on to GlobalData.
 */
#include "Submodules/QDL_SnS/SoundsAndSymbols.h"

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/scenes/SnSScenes.h"
#include "_PROJECT/GameLinks.h"
#include "engine/core/Scene.h"

namespace Quendle::SoundsAndSymbols {

void RegisterScenes() {
    Engine::SceneManager::RegisterScene(MainScenePath(), BuildSnSMainScene);
    RegisterTemplates();
    Container::GameLinks::SetStageLevelWriter("SoundsAndSymbols", [](int stage, int level) {
        GlobalData::SetStage(stage);
        GlobalData::SetLevel(level);
    });
}

}  // namespace Quendle::SoundsAndSymbols
