// Builds "IntroCutScene": a level's intro on a streaming player, driven by IntroCutSceneLogic;
// the player's end report ends the scene and the skip button leaves it.
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::Container {

void BuildIntroCutScene(Engine::Scene& scene);

}  // namespace Quendle::Container
