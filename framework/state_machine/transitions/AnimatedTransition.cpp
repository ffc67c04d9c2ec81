/*
 * Sends the trigger in OnBegin, notes each animator's state entry count, and compares against
 * those counts on every update until all have moved on and finished.
 */
#include "framework/state_machine/transitions/AnimatedTransition.h"

namespace TarnwickCore::StateMachine::Transitions {

void AnimatedTransition::OnBegin(State* currentState) {
    ATransition::OnBegin(currentState);
    watched_.clear();
    for (auto& ref : m_Animators) {
        Engine::Animator* animator = ref.Get();
        if (!animator) continue;
        animator->SetTrigger(m_Trigger);
        if (animator->runtimeAnimatorController()) watched_.push_back({ref, animator->stateEntryCount()});
    }
    if (AllPlayedThrough()) SetComplete(true);
}

void AnimatedTransition::OnUpdate(State*) {
    if (!isComplete() && AllPlayedThrough()) SetComplete(true);
}

bool AnimatedTransition::AllPlayedThrough() const {
    for (auto& w : watched_) {
        Engine::Animator* animator = w.animator.Get();
        // An animator that is destroyed or loses its controller during the wait no longer holds
        // the transition back.
        if (!animator || !animator->runtimeAnimatorController()) continue;
        // An unchanged count means the old state is still playing; its normalized time may already
        // be 1 or more and would end the wait too early.
        if (animator->stateEntryCount() == w.entriesAtTrigger) return false;
        if (animator->normalizedTime() < 1) return false;
    }
    return true;
}

}  // namespace TarnwickCore::StateMachine::Transitions
