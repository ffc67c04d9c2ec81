// Builds "OutroCutScene": a level's outro on a streaming player, driven by OutroCutSceneLogic;
// the player's end report ends the scene.
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::Container {

void BuildOutroCutScene(Engine::Scene& scene);

}  // namespace Quendle::Container
