/*
 * Feeds a level's size and progress into the referenced bar, doing nothing where that reference is
 * empty, and scales the container itself to the screen.
 */
#include "Submodules/QDL_MM/shared/ProgressBarContainer.h"

#include "engine/core/Runtime.h"

namespace Quendle::Shared {

void ProgressBarContainer::initialize(int numWords, int numCompletedLevels) {
    auto* bar = progressBar.Get();
    if (!bar) return;
    if (bar->_ProgressBarSettings) bar->_ProgressBarSettings->Max = numWords;
    bar->UpdateSprite();
    // The steps add to the current count, so a second call without a reset in between would add
    // the finished questions again, up to Max.
    bar->increment(std::min(numWords, numCompletedLevels));
    scale();
}

void ProgressBarContainer::wordComplete() {
    if (auto* bar = progressBar.Get()) bar->increment(1);
}

void ProgressBarContainer::scale() {
    const auto& device = Engine::Runtime::Current().device();
    if (device.screenHeight <= 0) return;
    // Half-height 5 on a 1024 x 768 screen gives 5 x 1.333 x 0.125 = 0.83, so the container
    // shrinks.
    const float f = device.cameraOrthographicSize * static_cast<float>(device.screenWidth) /
                    static_cast<float>(device.screenHeight) * 0.125f;
    if (f < 1) transform().SetLocalScale({f, f, 1});
}

void ProgressBarContainer::hide() {
    if (auto* bar = progressBar.Get()) bar->gameObject().SetActive(false);
}

void ProgressBarContainer::show() {
    if (auto* bar = progressBar.Get()) bar->gameObject().SetActive(true);
}

}  // namespace Quendle::Shared
