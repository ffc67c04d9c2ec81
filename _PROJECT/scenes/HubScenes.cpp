/*
 * Pairs each hub scene's name with the function that builds it and hands the pairs to the scene
 * manager. One function makes the table, and both the registration and the name list call it, so a
 * scene added there reaches both. The table is made anew at each call, and making it runs none of
 * the builders.
 */
#include "_PROJECT/scenes/HubScenes.h"

#include "_PROJECT/GameStandIn.h"
#include "_PROJECT/HubSounds.h"
#include "_PROJECT/scenes/IntroCutScene.h"
#include "_PROJECT/scenes/MenuScenes.h"
#include "_PROJECT/scenes/RewardScenes.h"
#include "_PROJECT/scenes/LevelSelectScene.h"
#include "_PROJECT/scenes/LevelIntroScene.h"
#include "_PROJECT/scenes/LoginScene.h"
#include "_PROJECT/scenes/OutroCutScene.h"
#include "_PROJECT/scenes/SplashScene.h"
#include "_PROJECT/scenes/StageSelectScene.h"
#include "engine/core/Scene.h"

#include <utility>

namespace Quendle::Container {

std::vector<std::pair<std::string, Engine::SceneBuilder>> HubSceneTable() {
    std::vector<std::pair<std::string, Engine::SceneBuilder>> table = {
        {Scenes::Splash, BuildSplashScene},
        {Scenes::Login, BuildLoginScene},
        {Scenes::StageSelect, BuildStageSelectScene},
        {Scenes::LevelIntro, BuildLevelIntroScene},
    };
    // The stage is captured by value: the loop variable is gone by the time the builder runs, so a
    // reference would dangle.
    for (int stage = 1; stage <= 4; ++stage)
        table.emplace_back(Scenes::LevelSelect(stage), [stage](Engine::Scene& scene) { BuildLevelSelectScene(scene, stage); });
    table.emplace_back(Scenes::IntroCut, BuildIntroCutScene);
    table.emplace_back(Scenes::SoundSelect, BuildSoundSelectScene);
    for (int stage = 1; stage <= 4; ++stage)
        table.emplace_back(Scenes::GameSelect(stage), [stage](Engine::Scene& scene) { BuildGameSelectScene(scene, stage); });
    table.emplace_back(Scenes::LoadingAsset, BuildLoadingAssetScene);
    table.emplace_back(Scenes::Reward, BuildRewardScene);
    table.emplace_back(Scenes::GameEnd, BuildGameEndScreen);
    table.emplace_back(Scenes::OutroCut, BuildOutroCutScene);
    table.emplace_back(Scenes::StickerBook, BuildStickerBookScene);
    table.emplace_back(Scenes::Logout, BuildLogoutScene);
    // Every hub scene sounds its buttons.
    for (auto& entry : table)
        entry.second = [build = std::move(entry.second)](Engine::Scene& scene) {
            // The scene's own builder, moved into this wrapper, runs first, so that the sounds go
            // to buttons that already exist. A scene appended to the table after this loop would
            // not get them.
            build(scene);
            AddHubSounds(scene);
        };
    return table;
}

void RegisterHubScenes() {
    for (auto& [name, builder] : HubSceneTable()) Engine::SceneManager::RegisterScene(Scenes::Path(name), builder);
    // Until the program links a game's own scenes (app/LinkedGames.cpp), its path opens a stand-in.
    RegisterGameStandIns();
}

std::vector<std::string> HubSceneNames() {
    std::vector<std::string> names;
    for (auto& entry : HubSceneTable()) names.push_back(entry.first);
    return names;
}

}  // namespace Quendle::Container
