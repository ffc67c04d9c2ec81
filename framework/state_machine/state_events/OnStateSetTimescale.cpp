#include "framework/state_machine/state_events/OnStateSetTimescale.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace TarnwickCore::StateMachine::StateEvents {

struct OnStateSetTimescale::Glide {
    Engine::Runtime* runtime = nullptr;
    int systemId = 0;
    double startTime = 0;  // unscaled
    float startScale = 1;
    float target = 1;
    float length = 1;
    bool done = false;

    // One step of the glide: sets the scale for the time passed; true once the target is reached.
    bool Step() {
        double fraction = std::min(1.0, (runtime->unscaledTime() - startTime) / length);
        runtime->SetTimeScale(startScale + (target - startScale) * static_cast<float>(fraction));
        return fraction >= 1;
    }
};

bool OnStateSetTimescale::isLerping() const { return glide_ && !glide_->done; }

void OnStateSetTimescale::OnBegin(State*, State*) { Apply(_TimeScaleOnBegin); }
void OnStateSetTimescale::OnEnd(State*, State*) { Apply(_TimeScaleOnEnd); }

void OnStateSetTimescale::OnDestroy() {
    if (!glide_ || glide_->done) return;
    // Nothing may go on changing the global time scale for a component that is gone.
    float target = glide_->target;
    Engine::Runtime* runtime = glide_->runtime;
    StopGlide();
    runtime->SetTimeScale(target);
}

void OnStateSetTimescale::StopGlide() {
    if (glide_ && !glide_->done) {
        glide_->done = true;
        glide_->runtime->RemoveSystem(glide_->systemId);
    }
    glide_.reset();
}

void OnStateSetTimescale::Apply(float target) {
    StopGlide();
    auto& runtime = Engine::Runtime::Current();
    // A glide of no length (or no number) would divide by zero and never arrive.
    if (!_Lerp || !(_LerpTime > 0)) {
        runtime.SetTimeScale(target);
        return;
    }
    auto glide = std::make_shared<Glide>();
    glide->runtime = &runtime;
    glide->startTime = runtime.unscaledTime();
    glide->startScale = runtime.timeScale();
    glide->target = target;
    glide->length = _LerpTime;
    // The first step runs in the frame of the call, the others once per frame after the updates.
    if (glide->Step()) return;
    glide->systemId = runtime.AddSystem(Engine::FramePhase::Update, [glide] {
        if (glide->done) return;
        if (glide->Step()) {
            glide->done = true;
            glide->runtime->RemoveSystem(glide->systemId);
        }
    });
    glide_ = std::move(glide);
}

}  // namespace TarnwickCore::StateMachine::StateEvents
