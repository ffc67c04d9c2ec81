// Builds "LevelIntroScene": the stage-1 introduction on a streaming player, driven by
// LevelIntroLogic; the player's end report ends the scene.
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::Container {

void BuildLevelIntroScene(Engine::Scene& scene);

}  // namespace Quendle::Container
