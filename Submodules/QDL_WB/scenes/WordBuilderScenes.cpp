/*
 * Ties the word scene's builder to its prefixed asset path, then registers the templates, so one
 * call makes the scene loadable.
 */
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"

#include "Submodules/QDL_WB/GlobalData.h"
#include "engine/core/Scene.h"

namespace Quendle::WordBuilder {

std::string Stage1ScenePath() { return "Assets/" + GlobalData::superProjectString() + "Scenes/Stage1_scene"; }

void RegisterScenes() {
    Engine::SceneManager::RegisterScene(Stage1ScenePath(), BuildStage1Scene);
    RegisterTemplates();
}

}  // namespace Quendle::WordBuilder
