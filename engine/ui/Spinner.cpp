/*
 * Turns the object by speed times unscaled seconds: -270 over 0.1 s is -27 degrees.
 */
#include "engine/ui/Spinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine::Ui {

void Spinner::Update() { transform().Rotate(degreesPerSecond * static_cast<float>(Runtime::Current().unscaledDeltaTime())); }

}  // namespace Engine::Ui
