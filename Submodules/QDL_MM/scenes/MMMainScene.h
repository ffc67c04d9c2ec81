// The Mega Match scene "Assets/Submodules/QDL_MM/Scenes/MMMainScene".
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::MegaMatch {

void BuildMMMainScene(Engine::Scene& scene);

}  // namespace Quendle::MegaMatch
