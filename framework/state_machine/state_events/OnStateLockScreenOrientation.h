// Locks the screen orientation as the state begins: portrait on a device held upright (unless
// landscape is forced), otherwise landscape-left where the device allows it, else
// landscape-right; gives automatic rotation back as the state ends when told to.
#pragma once
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateLockScreenOrientation : public AStateEventHandler {
public:
    bool _ForceLandscape = false;
    bool _ResetOnEnd = false;

    bool forceLandscape() const { return _ForceLandscape; }
    bool resetOnEnd() const { return _ResetOnEnd; }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;
};

}  // namespace TarnwickCore::StateMachine::StateEvents
