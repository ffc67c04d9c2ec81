// Builds "LoginScene": the sign-in form, its busy overlay and its dialog, wired to Login.
#pragma once
#include "engine/core/Scene.h"

namespace Quendle::Container {

void BuildLoginScene(Engine::Scene& scene);

}  // namespace Quendle::Container
