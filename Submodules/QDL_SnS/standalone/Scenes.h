// The scenes of Sounds and Symbols alone (no module prefix): "Scenes/StageSelectorScene",
// "Scenes/LevelSelectorScene", "Scenes/SoundSelectorScene" and "RewardScene", with the sticker
// template "Addressable_Resources/Prefabs/RewardStickers_x3". The stand-alone program registers
// them beside the play scene; the hub's program never does.
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::SoundsAndSymbols {

void BuildStageSelectorScene(Engine::Scene& scene);
void BuildLevelSelectorScene(Engine::Scene& scene);
void BuildSoundSelectorScene(Engine::Scene& scene);
void BuildRewardScene(Engine::Scene& scene);

// Registers the four scenes and the sticker template with the current runtime.
void RegisterStandaloneScenes();

}  // namespace Quendle::SoundsAndSymbols
