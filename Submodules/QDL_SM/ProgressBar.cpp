/*
 * Shows how many turns of a level are done, with a cap, fill, star and label. The container sets
 * the maximum and passes completed turns to the bar, whose methods change the shared settings and
 * then call UpdateSprite to redraw everything from them. CameraHalfWidth supplies the screen
 * measure by which the container shrinks.
 */
#include "Submodules/QDL_SM/ProgressBar.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Text.h"

namespace Quendle::SoundManipulation {

float CameraHalfWidth() {
    const auto& device = Engine::Runtime::Current().device();
    // Guards the division. An orthographic size of 5 on a 1920 x 1080 screen gives about 8.89.
    if (device.screenHeight <= 0) return 0;
    return device.cameraOrthographicSize * static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight);
}

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void ProgressBar::Awake() { _ProgressBarSettings->Current = 0; }

void ProgressBar::init(int max) {
    _ProgressBarSettings->Max = max;
    UpdateSprite();
}

void ProgressBar::UpdateSprite() {
    const auto& settings = *_ProgressBarSettings;
    Show(_EmptyStar, true);
    Show(_FullStar, false);
    if (settings.Current == 0) {
        Show(_ProgressBarStart, false);
        Show(_ProgressBarFull, false);
    } else {
        Show(_ProgressBarStart, true);
        Show(_ProgressBarFull, true);
        // A level of a single turn has no steps between empty and full.
        float ratio = settings.Max > 1 ? static_cast<float>(settings.Current - 1) / static_cast<float>(settings.Max - 1)
                                       : (settings.Current >= settings.Max ? 1.0f : 0.0f);
        // With Max 5, Current 1 gives 0, 3 gives 0.5 and 5 gives 1, so the first turn shows the
        // cap with a fill of no length.
        if (auto* fill = _ProgressBarFull.Get()) fill->transform().SetLocalScale({ratio, 1, 1});
        // Equal counts divide to exactly 1, so the exact comparison holds.
        if (ratio == 1.0f) {
            Show(_EmptyStar, false);
            Show(_FullStar, true);
        }
    }
    if (auto* text = _Text.Get())
        if (auto* label = text->GetComponentInChildren<Engine::Ui::Text>(true))
            label->SetText(Engine::Format("{0} of {1}", settings.Current, settings.Max));
}

void ProgressBar::increment(int amount) {
    for (int i = 0; i < amount; ++i) _ProgressBarSettings->increment();
    UpdateSprite();
}

void ProgressBar::decrement(int amount) {
    for (int i = 0; i < amount; ++i) _ProgressBarSettings->decrement();
    UpdateSprite();
}

// Six words with two turns done show "2 of 5". The completed turns are added to Current, not
// assigned, so the bar must stand at 0 beforehand.
void ProgressBarContainer::initialize(int numWords, int numCompletedLevels) {
    if (auto* bar = progressBar.Get()) {
        bar->progressBarSettings().Max = numWords - 1;
        bar->UpdateSprite();
        bar->increment(numCompletedLevels);
    }
    scale();
}

void ProgressBarContainer::scale() {
    // The factor is the half-width over 8: a half-width of 6 gives 0.75, and 8 or more leaves the
    // bar as it is.
    const float factor = CameraHalfWidth() * 0.125f;
    if (factor < 1) {
        auto position = transform().position();
        transform().SetLocalScale({factor, factor, 1});
        transform().SetPosition(position);
    }
}

void ProgressBarContainer::show() { gameObject().SetActive(true); }
void ProgressBarContainer::hide() { gameObject().SetActive(false); }

void ProgressBarContainer::wordComplete() {
    Engine::Log::Info("Increment");
    if (auto* bar = progressBar.Get()) bar->increment(1);
}

}  // namespace Quendle::SoundManipulation
