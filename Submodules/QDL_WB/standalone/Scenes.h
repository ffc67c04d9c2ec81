// The scenes of Word Builder alone (no module prefix): "Scenes/Stage_Selector",
// "Scenes/Stage_LevelSelector", "Scenes/Sound_Selector" and "RewardScene", with the sticker
// templates "Resources_moved/Prefabs/RewardStickers_x4" (stage 1) and "RewardStickers_x3". The
// stand-alone program registers them beside the word scene; the hub's program never does.
#pragma once
#include <string>

#include "engine/core/Scene.h"

namespace Quendle::WordBuilder {

void BuildStageSelectorScene(Engine::Scene& scene);
void BuildLevelSelectorScene(Engine::Scene& scene);
void BuildSoundSelectorScene(Engine::Scene& scene);
void BuildRewardScene(Engine::Scene& scene);

// The picture of a stage on the stage picker.
std::string StagePictureKey(int stage);
// The picture of sticker n (1 to 4) of the reward row.
std::string StickerPictureKey(int n);

// Registers the four scenes and the two sticker templates with the current runtime.
void RegisterStandaloneScenes();

}  // namespace Quendle::WordBuilder
