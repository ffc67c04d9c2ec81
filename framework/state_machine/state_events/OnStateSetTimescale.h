// Sets the global time scale as the state begins and as it ends, at once or gliding there
// over _LerpTime seconds of real time. A glide runs on the engine's frame loop rather than on
// this component, so it reaches its target even when the state (and with it this component's
// object) is switched off first; a new glide from the same component replaces a running one.
// When the component itself goes, its glide ends at once on its target.
#pragma once
#include <memory>

#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace Engine {
class Runtime;
}

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateSetTimescale : public AStateEventHandler {
public:
    float _TimeScaleOnBegin = 0;
    float _TimeScaleOnEnd = 1;
    bool _Lerp = false;
    float _LerpTime = 1;  // seconds; a glide of no length sets the target at once

    float timeScaleOnBegin() const { return _TimeScaleOnBegin; }
    float timeScaleOnEnd() const { return _TimeScaleOnEnd; }
    bool lerp() const { return _Lerp; }
    float lerpTime() const { return _LerpTime; }
    bool isLerping() const;

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;
    void OnDestroy() override;

private:
    struct Glide;
    void Apply(float target);
    void StopGlide();

    std::shared_ptr<Glide> glide_;
};

}  // namespace TarnwickCore::StateMachine::StateEvents
