#include "framework/state_machine/conditions/TimedCondition.h"

#include "framework/state_machine/TimedStep.h"

namespace TarnwickCore::StateMachine::Conditions {

void TimedCondition::OnReset() {
    ConditionBehaviour::OnReset();
    timer_ = 0;
}

void TimedCondition::OnUpdate(State*) {
    // Latches: once satisfied it holds until the state begins again.
    if (isSatisfied()) return;
    Detail::AdvanceTimer(timer_, m_UpdateMode);
    SetSatisfied(timer_ >= m_Duration);
}

}  // namespace TarnwickCore::StateMachine::Conditions
