// The scenes of Sound Manipulation alone (no module prefix): "Scenes/StageSelectorScene",
// "Scenes/LevelSelectorScene", "Scenes/SoundSelectorScene" and "RewardScene", with the sticker
// template "Addressable_Resources/Prefabs/RewardStickers_x3". The stand-alone program registers
// them beside the play scene; the hub's program never does.
#pragma once
#include <string>

#include "engine/core/Scene.h"

namespace Quendle::SoundManipulation {

void BuildStageSelectorScene(Engine::Scene& scene);
void BuildLevelSelectorScene(Engine::Scene& scene);
void BuildSoundSelectorScene(Engine::Scene& scene);
void BuildRewardScene(Engine::Scene& scene);

// The reward scene's video.
std::string RewardVideoKey();

// Registers the four scenes and the sticker template with the current runtime.
void RegisterStandaloneScenes();

}  // namespace Quendle::SoundManipulation
