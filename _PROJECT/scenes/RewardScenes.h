// Builds the screens at the end of a level and the sticker book: "RewardScene" (three reward
// buttons that reveal themselves on their animators, the marks of earned stickers, a home button
// shown once nothing is left to pick, the score upkeep), "GameEndScreen" (a growing reward
// picture and a way back) and "StickerBookScene" (a scrolling grid of the stage's stickers).
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::Container {

void BuildRewardScene(Engine::Scene& scene);
void BuildGameEndScreen(Engine::Scene& scene);
void BuildStickerBookScene(Engine::Scene& scene);

}  // namespace Quendle::Container
