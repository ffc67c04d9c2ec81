// Invokes the callbacks bound in the scene as the state begins and as it ends.
#pragma once
#include "engine/core/Messages.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateTriggerEvent : public AStateEventHandler {
public:
    Engine::CallbackList _OnStateBegin;
    Engine::CallbackList _OnStateEnd;

    Engine::CallbackList& eventAtBegin() { return _OnStateBegin; }
    Engine::CallbackList& eventAtEnd() { return _OnStateEnd; }

    void OnBegin(State*, State*) override { _OnStateBegin.Invoke(); }
    void OnEnd(State*, State*) override { _OnStateEnd.Invoke(); }
};

}  // namespace TarnwickCore::StateMachine::StateEvents
