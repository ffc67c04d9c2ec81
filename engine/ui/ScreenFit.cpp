/*
 * Measures the screen from the current runtime's device, as a width factor or in inches, and
 * scales objects by such a factor without moving them.
 */
#include "engine/ui/ScreenFit.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine::Ui {

float ScreenFactor(float width) {
    const auto& device = Runtime::Current().device();
    // With a half-height of 5 and a width of 10, 1600x800 gives 1 and 800x800 gives 0.5.
    return device.cameraOrthographicSize * static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight) / width;
}

void ShrinkToFit(GameObject& object, float factor) {
    Transform& t = object.transform();
    const Vector3 at = t.position();
    if (factor < 1) t.SetLocalScale({factor, factor, 1});
    t.SetPosition(at);
}

float ScreenDiagonalInches() {
    const auto& device = Runtime::Current().device();
    const float w = static_cast<float>(device.screenWidth) / device.dpi;
    const float h = static_cast<float>(device.screenHeight) / device.dpi;
    return std::sqrt(w * w + h * h);
}

}  // namespace Engine::Ui
