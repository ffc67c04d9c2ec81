#include "Submodules/QDL_SM/scenes/SMScenes.h"

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/MainSceneScript.h"
#include "Submodules/QDL_SM/ReelRules.h"
#include "Submodules/QDL_SM/TickerScript.h"
#include "_PROJECT/GameLinks.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Quendle::SoundManipulation {

void RegisterScenes() {
    Engine::SceneManager::RegisterScene(kMainScenePath, BuildSMMainScene);
    auto& runtime = Engine::Runtime::Current();
    for (int reels = 3; reels <= 5; ++reels)
        runtime.RegisterTemplate(TickerTemplateKey(reels), Engine::Format("Ticker{0}", reels),
                                 [reels](Engine::GameObject& root) { BuildTicker(root, reels); });
    runtime.RegisterTemplate(SoundBoxTemplateKey(), "SoundBox", BuildSoundBox);
    // The celebrations are shared by the games that end a level with one; whichever game
    // registers them first provides them.
    for (int stage = 1; stage <= GlobalData::NumStages(); ++stage)
        for (const auto& key : CelebrationKeys(stage))
            if (!runtime.HasTemplate(key)) runtime.RegisterTemplate(key, key, BuildCelebration);
    Container::GameLinks::SetStageLevelWriter("SoundManipulation", [](int stage, int level) {
        GlobalData::SetStage(stage);
        GlobalData::SetLevel(level);
    });
}

}  // namespace Quendle::SoundManipulation
