// A condition set from outside the machine: buttons and other components call Trigger while
// the condition's state is current, and the branch is taken on the machine's next step. A
// Trigger given while the state is not current is undone when the state next begins.
#pragma once
#include "framework/state_machine/conditions/ConditionBehaviour.h"

namespace TarnwickCore::StateMachine::Conditions {

class TriggeredCondition : public ConditionBehaviour {
public:
    void Trigger() { SetSatisfied(true); }
    void Detrigger() { SetSatisfied(false); }
};

}  // namespace TarnwickCore::StateMachine::Conditions
