/*
 * Passes a state's begin, end and update steps on to the condition set on the branch's own object
 * and reports that set's verdict back. Initialize has to find the set first; without one, the
 * steps do nothing and the branch reads as not satisfied.
 */
#include "framework/state_machine/Branch.h"

#include "engine/core/GameObject.h"
#include "framework/state_machine/ConditionSet.h"
#include "framework/state_machine/State.h"
#include "framework/state_machine/StateMachine.h"

namespace TarnwickCore::StateMachine {

int Branch::nextStateId() const {
    State* next = nextState();
    return next ? next->id() : StateMachine::NO_STATE;
}

// Terminal wins over a next state that is still set: the result is null, and nextStateId gives
// NO_STATE.
State* Branch::nextState() const { return _IsTerminal ? nullptr : _NextState.Get(); }

void Branch::SetNextState(State* value) { _NextState = Engine::Ref<State>(value); }

bool Branch::areConditionsSatisfied() const {
    ConditionSet* set = conditionSet_.Get();
    return set && set->areConditionsSatisfied();
}

bool Branch::Initialize() {
    // Looks on the object only when no live transition is held, so one given in the scene is kept.
    if (!transition) transition = GetComponent<Interfaces::ITransition>();
    conditionSet_ = Engine::Ref<ConditionSet>(GetComponent<ConditionSet>());
    ConditionSet* set = conditionSet_.Get();
    if (!set) return false;
    set->Initialize();
    return true;
}

void Branch::OnStateBegin(State* currentState, State* previousState) {
    if (ConditionSet* set = conditionSet_.Get()) set->OnStateBegin(currentState, previousState);
}

void Branch::OnStateEnd(State* currentState, State* nextState) {
    if (ConditionSet* set = conditionSet_.Get()) set->OnStateEnd(currentState, nextState);
}

void Branch::UpdateBranch(State* currentState) {
    if (ConditionSet* set = conditionSet_.Get()) set->UpdateConditions(currentState);
}

}  // namespace TarnwickCore::StateMachine
