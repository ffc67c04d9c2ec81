// Builds the scenes between a level map and a game: the game menus "GameSelectStage{1..4}"
// (six game buttons with their stars, back, intro replay and reader book; the loader object
// "Loading Games Progress"), the stage-2 sound picker "SoundSelectScene" (one to four sound
// buttons in four layouts), the loading screen "LoadingAssetScene" and the sign-out screen
// "LogoutScene".
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::Container {

inline constexpr const char* kGameSelectLayoutKey = "Assets/_PROJECT/Data/GameSelectLayout.json";
inline constexpr const char* kSoundSelectMapKey = "Assets/_PROJECT/Data/SoundSelectMap.json";

void BuildGameSelectScene(Engine::Scene& scene, int stage);
void BuildSoundSelectScene(Engine::Scene& scene);
void BuildLoadingAssetScene(Engine::Scene& scene);
void BuildLogoutScene(Engine::Scene& scene);

}  // namespace Quendle::Container
