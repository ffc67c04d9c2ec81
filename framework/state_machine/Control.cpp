/*
 * Holds a single pending request: Set overwrites an earlier one, and Clear drops the target along
 * with both flags.
 */
#include "framework/state_machine/Control.h"

#include "framework/state_machine/State.h"

namespace TarnwickCore::StateMachine {

State* Control::newState() const { return newState_.Get(); }

void Control::Set(bool isTerminal, State* newState) {
    newState_ = Engine::Ref<State>(newState);
    isSet_ = true;
    isTerminal_ = isTerminal;
}

void Control::Clear() {
    newState_.Reset();
    isSet_ = false;
    isTerminal_ = false;
}

}  // namespace TarnwickCore::StateMachine
