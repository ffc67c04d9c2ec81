// Runs another state machine for the duration of the state: initialises it if needed and
// begins it as the state begins, shuts it down as the state ends.
#pragma once
#include "engine/core/Ref.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateRunStateMachine : public AStateEventHandler {
public:
    Engine::Ref<StateMachine> _StateMachine;

    StateMachine* stateMachine() const { return _StateMachine.Get(); }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;
};

}  // namespace TarnwickCore::StateMachine::StateEvents
