/*
 * Ties the play scene's path and the template keys to the functions that build them, and gives the
 * hub a function that stores the stage and level of a launch in GlobalData.
 */
#include "Submodules/QDL_SM/scenes/SMScenes.h"

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/MainSceneScript.h"
#include "Submodules/QDL_SM/ReelRules.h"
#include "Submodules/QDL_SM/TickerScript.h"
#include "Submodules/QDL_MM/shared/Celebrations.h"
#include "_PROJECT/GameLinks.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Quendle::SoundManipulation {

void RegisterScenes() {
    Engine::SceneManager::RegisterScene(kMainScenePath, BuildSMMainScene);
    auto& runtime = Engine::Runtime::Current();
    // One template for each reel count, 3, 4 and 5, each under its own key. The builder runs after
    // this loop has moved on, so it captures the count by value; a reference would dangle.
    for (int reels = 3; reels <= 5; ++reels)
        runtime.RegisterTemplate(TickerTemplateKey(reels), Engine::Format("Ticker{0}", reels),
                                 [reels](Engine::GameObject& root) { BuildTicker(root, reels); });
    runtime.RegisterTemplate(SoundBoxTemplateKey(), "SoundBox", BuildSoundBox);
    // The celebrations are the ones every game shares.
    Shared::RegisterCelebrations();
    Container::GameLinks::SetStageLevelWriter("SoundManipulation", [](int stage, int level) {
        GlobalData::SetStage(stage);
        GlobalData::SetLevel(level);
    });
}

}  // namespace Quendle::SoundManipulation
