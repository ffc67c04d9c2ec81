#include "framework/state_machine/transitions/TimedTransition.h"

#include "framework/state_machine/TimedStep.h"

namespace TarnwickCore::StateMachine::Transitions {

void TimedTransition::OnBegin(State* currentState) {
    ATransition::OnBegin(currentState);
    timer_ = 0;
}

void TimedTransition::OnUpdate(State*) {
    // Latches: once complete it stays complete until its branch is selected again.
    if (isComplete()) return;
    Detail::AdvanceTimer(timer_, m_UpdateMode);
    if (timer_ >= m_Duration) Complete();
}

}  // namespace TarnwickCore::StateMachine::Transitions
