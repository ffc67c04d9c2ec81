/*
 * Collects the conditions on its object, forwards the state's steps to them and folds their
 * answers into one stored verdict. Only UpdateConditions changes that verdict, so it keeps its
 * last value through begin, end and reset steps. The loops go by index and reread the size, so a
 * condition may add another during its call.
 */
#include "framework/state_machine/ConditionSet.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace TarnwickCore::StateMachine {

using Interfaces::ICondition;

void ConditionSet::Initialize() {
    _Conditions.clear();
    for (auto* condition : GetComponents<ICondition>()) _Conditions.emplace_back(condition);
}

void ConditionSet::OnStateBegin(State* currentState, State* previousState) {
    for (std::size_t i = 0; i < _Conditions.size(); ++i)
        if (auto* c = _Conditions[i].Get()) c->OnBegin(currentState, previousState);
}

void ConditionSet::OnStateEnd(State* currentState, State* nextState) {
    for (std::size_t i = 0; i < _Conditions.size(); ++i)
        if (auto* c = _Conditions[i].Get()) c->OnEnd(currentState, nextState);
}

void ConditionSet::UpdateConditions(State* state) {
    // An empty list counts as satisfied in either mode; without this, Any would stay false for
    // good.
    if (_Conditions.empty()) {
        areConditionsSatisfied_ = true;
        return;
    }
    bool all = true;
    bool any = false;
    for (std::size_t i = 0; i < _Conditions.size(); ++i) {
        auto* c = _Conditions[i].Get();
        // A destroyed condition has no say. If every entry is gone, All gives true and Any gives
        // false.
        if (!c) continue;
        c->OnUpdate(state);
        bool satisfied = c->isSatisfied();
        // Answers of true, then false leave all false and any true.
        all = all && satisfied;
        any = any || satisfied;
    }
    switch (_ConditionalMode) {
        case ConditionSatisfactionMode::All: areConditionsSatisfied_ = all; break;
        case ConditionSatisfactionMode::Any: areConditionsSatisfied_ = any; break;
        default: areConditionsSatisfied_ = false; break;
    }
}

void ConditionSet::AddCondition(ICondition* condition) {
    if (!condition) return;
    for (auto& c : _Conditions)
        if (c.Get() == condition) return;
    _Conditions.emplace_back(condition);
}

bool ConditionSet::RemoveCondition(ICondition* condition) {
    auto it = std::find_if(_Conditions.begin(), _Conditions.end(), [condition](auto& c) { return c.Get() == condition; });
    if (it == _Conditions.end()) return false;
    _Conditions.erase(it);
    return true;
}

void ConditionSet::ResetConditions() {
    for (std::size_t i = 0; i < _Conditions.size(); ++i)
        if (auto* c = _Conditions[i].Get()) c->OnReset();
}

}  // namespace TarnwickCore::StateMachine
