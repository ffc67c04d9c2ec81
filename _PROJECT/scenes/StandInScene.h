// Builds a stand-in for a hub scene whose screen is not built yet: one object carrying
// SceneStandIn with the scene's name.
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::Container {

void BuildStandInScene(Engine::Scene& scene);

}  // namespace Quendle::Container
