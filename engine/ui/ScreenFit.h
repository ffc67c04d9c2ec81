// Fitting screens made for a wide display onto narrower ones: the factor of a screen's width
// against a width the screen was made for, and shrinking an object by it.
#pragma once
#include "engine/core/GameObject.h"

namespace Engine::Ui {

// The camera's half-height x screen width / screen height / `width`: below 1 on a screen
// narrower than the one the scene was made for (by that width in world units).
float ScreenFactor(float width);
// When `factor` is below 1 the object gets the local scale (factor, factor, 1); either way it
// is put back at the world position it had before.
void ShrinkToFit(GameObject& object, float factor);
// The screen's diagonal in inches, from its pixels and dpi (infinite when the dpi is 0).
float ScreenDiagonalInches();

}  // namespace Engine::Ui
