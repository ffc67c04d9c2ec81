// A progress display: a bar that fills as the questions of a level are answered, a label
// "{0} of {1}", and a star that turns full when the bar is full. The count lives in a
// ProgressBarSO; the display pieces are scene objects set by the scene.
//
// The first completed question shows the start piece with an empty fill, the last one fills
// the bar and the star. A bar of one question shows full at once when its question is done.
#pragma once
#include <memory>

#include "Submodules/QDL_MM/shared/ProgressBarSO.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Quendle::Shared {

class ProgressBar final : public Engine::Behaviour {
public:
    std::shared_ptr<ProgressBarSO> _ProgressBarSettings;  // the count
    Engine::Ref<Engine::GameObject> _ProgressBarStart;   // shown once anything is completed
    Engine::Ref<Engine::GameObject> _ProgressBarFull;    // the fill, scaled along x
    Engine::Ref<Engine::GameObject> _EmptyStar;          // at the end while the bar is not full
    Engine::Ref<Engine::GameObject> _FullStar;           // when the bar is full
    Engine::Ref<Engine::GameObject> _Text;               // carries the text label

    std::shared_ptr<ProgressBarSO>& progressBarSettings() { return _ProgressBarSettings; }
    Engine::Ref<Engine::GameObject>& progressBarStart() { return _ProgressBarStart; }
    Engine::Ref<Engine::GameObject>& progressBarFull() { return _ProgressBarFull; }
    Engine::Ref<Engine::GameObject>& emptyStar() { return _EmptyStar; }
    Engine::Ref<Engine::GameObject>& fullStar() { return _FullStar; }
    Engine::Ref<Engine::GameObject>& text() { return _Text; }

    // A bar made in a scene starts its count at 0.
    void Awake() override;

    void init(int max);
    void UpdateSprite();
    // `amount` steps up (never past Max) or down (never below 0), then a redraw.
    void increment(int amount = 1);
    void decrement(int amount = 1);

    // The fill's width as a fraction of the whole bar: 0 with one completed question, 1 when full.
    float FillFraction() const;
};

}  // namespace Quendle::Shared
