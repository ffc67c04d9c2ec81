/*
 * Moves a shared count up or down and redraws the bar, label and stars from it, so the display
 * follows from the count alone. The steps and init end in UpdateSprite, which takes the fill's
 * width from FillFraction; Awake only zeroes the count. Without a count asset nothing is redrawn,
 * and empty references to display pieces are skipped.
 */
#include "Submodules/QDL_MM/shared/ProgressBar.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/Text.h"

namespace Quendle::Shared {

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void ProgressBar::Awake() {
    if (_ProgressBarSettings) _ProgressBarSettings->reset();
    else Engine::Log::Warning("The progress bar " + gameObject().name() + " has no count asset");
}

void ProgressBar::init(int max) {
    if (_ProgressBarSettings) _ProgressBarSettings->Max = max;
    UpdateSprite();
}

float ProgressBar::FillFraction() const {
    if (!_ProgressBarSettings || _ProgressBarSettings->Current <= 0) return 0;
    const int current = _ProgressBarSettings->Current, max = _ProgressBarSettings->Max;
    // With a single question the first completed one is also the last: the bar is full.
    if (max <= 1) return 1;
    // The first completed question is the starting point of the fill: with 5 questions, 1
    // completed gives 0 / 4 = 0, 3 give 2 / 4 = 0.5 and 5 give 4 / 4 = 1.
    return static_cast<float>(current - 1) / static_cast<float>(max - 1);
}

void ProgressBar::UpdateSprite() {
    if (!_ProgressBarSettings) return;
    const int current = _ProgressBarSettings->Current;
    Show(_EmptyStar, true);
    Show(_FullStar, false);
    if (current == 0) {
        Show(_ProgressBarStart, false);
        Show(_ProgressBarFull, false);
    } else {
        Show(_ProgressBarStart, true);
        Show(_ProgressBarFull, true);
        const float x = FillFraction();
        if (auto* fill = _ProgressBarFull.Get()) fill->transform().SetLocalScale({x, 1, 1});
        // The exact comparison holds: when current equals max, both operands of the division are
        // the same number and the quotient is exactly 1.
        if (x == 1.0f) {
            Show(_EmptyStar, false);
            Show(_FullStar, true);
        }
    }
    if (auto* o = _Text.Get())
        if (auto* label = o->GetComponentInChildren<Engine::Ui::Text>(true))
            label->SetText(Engine::Format("{0} of {1}", current, _ProgressBarSettings->Max));
}

void ProgressBar::increment(int amount) {
    for (int i = 0; i < amount && _ProgressBarSettings; ++i) _ProgressBarSettings->increment();
    UpdateSprite();
}

void ProgressBar::decrement(int amount) {
    for (int i = 0; i < amount && _ProgressBarSettings; ++i) _ProgressBarSettings->decrement();
    UpdateSprite();
}

}  // namespace Quendle::Shared
