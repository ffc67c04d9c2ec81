// Destroys an object or a component as the state begins or as it ends: at the end of the frame
// (after a time-out, on scaled time, when one is set) or at once.
#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateDestroyObject : public AStateEventHandler {
public:
    enum class TriggerBehaviour : std::int32_t { OnBegin = 0, OnEnd = 1 };
    enum class DestroyBehaviour : std::int32_t { Destroy = 0, DestroyImmediate = 1 };

    Engine::Ref<Engine::Object> _Target;  // a scene object or a component
    TriggerBehaviour _TriggerBehaviour = TriggerBehaviour::OnBegin;
    DestroyBehaviour _DestroyBehaviour = DestroyBehaviour::Destroy;
    float _Timeout = 0;

    Engine::Ref<Engine::Object>& target() { return _Target; }
    TriggerBehaviour triggerBehaviour() const { return _TriggerBehaviour; }
    DestroyBehaviour destroyBehaviour() const { return _DestroyBehaviour; }
    float timeout() const { return _Timeout; }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;

private:
    void DestroyTarget();
};

}  // namespace TarnwickCore::StateMachine::StateEvents
