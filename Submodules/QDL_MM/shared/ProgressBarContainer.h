// The holder of a progress display: sets it up for a level (its size and the questions done
// already), counts each completed question, and shrinks it on narrow screens.
#pragma once
#include <algorithm>

#include "Submodules/QDL_MM/shared/ProgressBar.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quendle::Shared {

class ProgressBarContainer final : public Engine::Behaviour {
public:
    Engine::Ref<ProgressBar> progressBar;

    // Once per scene: numWords questions, numCompletedLevels of them done (at most all).
    void initialize(int numWords, int numCompletedLevels);
    void wordComplete();
    // f = the main camera's half-height x screen width / screen height x 0.125; below 1 the
    // container is scaled by f (its position stays).
    void scale();
    void hide();
    void show();
};

}  // namespace Quendle::Shared
