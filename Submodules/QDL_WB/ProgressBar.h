// The word progress bar of a level: its counter (which lives across the word scenes), the bar
// that draws it ("{0} of {1}", the fill and the star) and the holder that sets it up for the
// level and marks a finished word.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quendle::WordBuilder {

struct ProgressBarSO {
    int Current = 0;
    int Max = 0;
    void reset() { Current = 0; }
    void increment() {
        if (Current < Max) ++Current;
    }
    void decrement() {
        if (Current > 0) --Current;
    }
    int getCurrent() const { return Current; }

    // The one counter the word scenes share, kept while unused assets are released.
    static const std::shared_ptr<ProgressBarSO>& Shared();
};

class ProgressBar final : public Engine::Behaviour {
public:
    std::shared_ptr<ProgressBarSO> progressBarSettings = ProgressBarSO::Shared();
    Engine::Ref<Engine::GameObject> progressBarStart, progressBarFull, emptyStar, fullStar;
    Engine::Ref<Engine::Ui::Text> text;

    void Awake() override;
    void init(int max);
    void increment(int amount = 1);
    void decrement(int amount = 1);
    void UpdateSprite();
};

class ProgressBarContainer final : public Engine::Behaviour {
public:
    Engine::Ref<ProgressBar> progressBar;

    void initialize(int numWords, int numCompletedLevels);
    void scale();
    void show() { gameObject().SetActive(true); }
    void hide() { gameObject().SetActive(false); }
    // Marks the current word complete in the store and moves the bar on by one.
    void wordComplete();
};

}  // namespace Quendle::WordBuilder
