/*
 * Counts the finished words of a level and draws the count as text, a scaled fill and an empty or
 * full star. The numbers live by default in one shared counter: the holder writes the level's size
 * into it and the bar reads it back on each redraw. Waking the bar sets the count to zero, and the
 * holder's set-up must follow, as it adds the words already done to whatever count it finds.
 * Finishing a word marks it in the preferences first and then moves the bar.
 */
#include "Submodules/QDL_WB/ProgressBar.h"

#include <algorithm>

#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"

namespace Quendle::WordBuilder {

const std::shared_ptr<ProgressBarSO>& ProgressBarSO::Shared() {
    static const std::shared_ptr<ProgressBarSO> counter = std::make_shared<ProgressBarSO>();
    return counter;
}

void ProgressBar::Awake() {
    if (!progressBarSettings) progressBarSettings = ProgressBarSO::Shared();
    progressBarSettings->Current = 0;
}

void ProgressBar::init(int max) {
    progressBarSettings->Max = max;
    UpdateSprite();
}

void ProgressBar::increment(int amount) {
    for (int i = 0; i < amount; ++i) progressBarSettings->increment();
    UpdateSprite();
}

void ProgressBar::decrement(int amount) {
    for (int i = 0; i < amount; ++i) progressBarSettings->decrement();
    UpdateSprite();
}

void ProgressBar::UpdateSprite() {
    const int current = progressBarSettings->Current, max = progressBarSettings->Max;
    if (auto* o = emptyStar.Get()) o->SetActive(true);
    if (auto* o = fullStar.Get()) o->SetActive(false);
    const bool any = current > 0;
    if (auto* o = progressBarStart.Get()) o->SetActive(any);
    if (auto* o = progressBarFull.Get()) o->SetActive(any);
    if (any) {
        // A bar of one word is full as soon as that word is done (no division by zero).
        float fill = max > 1 ? static_cast<float>(current - 1) / static_cast<float>(max - 1) : (current >= max ? 1.0f : 0.0f);
        // With 5 words, 3 done give (3 - 1) / (5 - 1) = 0.5 and 1 done gives 0. Equal numbers
        // divide to exactly 1, so the comparison below needs no tolerance.
        if (auto* o = progressBarFull.Get()) o->transform().SetLocalScale({fill, 1, 1});
        if (fill == 1.0f) {
            if (auto* o = emptyStar.Get()) o->SetActive(false);
            if (auto* o = fullStar.Get()) o->SetActive(true);
        }
    }
    if (auto* t = text.Get()) t->SetText(Engine::Format("{0} of {1}", current, max));
}

void ProgressBarContainer::initialize(int numWords, int numCompletedLevels) {
    if (auto* bar = progressBar.Get()) {
        // Max goes in first, since the counter refuses to rise above it: with Max still 0 no step
        // would count.
        bar->progressBarSettings->Max = numWords;
        bar->UpdateSprite();
        bar->increment(std::min(numWords, numCompletedLevels));
    }
    scale();
}

void ProgressBarContainer::scale() { ApplyShrink(gameObject(), 8); }

void ProgressBarContainer::wordComplete() {
    if (const JsonWord* word = JSONReader::CurrentWord()) {
        auto& prefs = Engine::Store::Preferences::Instance();
        prefs.SetInt(JSONReader::CompletionKey(JSONReader::UserName(), JSONReader::Stage(), JSONReader::CurLevel(), *word), 1);
        if (auto saved = prefs.Save(); !saved) Engine::Log::Warning("Preferences not saved: " + saved.Error());
    }
    if (auto* bar = progressBar.Get()) bar->increment(1);
}

}  // namespace Quendle::WordBuilder
