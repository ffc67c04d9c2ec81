// The state-change request of one run of a state machine: set by the current state when a
// branch's transition has completed, carried out and cleared by the machine in the same step.
#pragma once
#include "engine/core/Ref.h"

namespace TarnwickCore::StateMachine {

class State;

class Control {
public:
    bool isSet() const { return isSet_; }
    bool isTerminal() const { return isTerminal_; }
    State* newState() const;

    void Set(bool isTerminal, State* newState);
    void Clear();

private:
    bool isSet_ = false;
    bool isTerminal_ = false;
    Engine::Ref<State> newState_;
};

}  // namespace TarnwickCore::StateMachine
