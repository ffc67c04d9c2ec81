// Writes a line to the log as the state begins and as it ends: the state's class name, its
// object's name and which of the two it is ("State Menu: OnStateBegin").
#pragma once
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateLogOutput : public AStateEventHandler {
public:
    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;
};

}  // namespace TarnwickCore::StateMachine::StateEvents
