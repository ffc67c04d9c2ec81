// Builds "StageSelectScene": four stage buttons, each with its own-stage marker, wired to
// StageSelectScript.
#pragma once
#include "engine/core/Scene.h"

#include <string>

namespace Quendle::Container {

// The picture a learner's own stage button gets.
std::string ActiveStageImageKey(int stage);

void BuildStageSelectScene(Engine::Scene& scene);

}  // namespace Quendle::Container
