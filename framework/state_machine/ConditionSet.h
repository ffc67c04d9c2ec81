// The conditions of one branch and their verdict: all of them, or any of them, satisfied.
// Every condition is updated on every step, also when the verdict is already known.
#pragma once
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/state_machine/InterfaceRef.h"
#include "framework/state_machine/Interfaces.h"

namespace TarnwickCore::StateMachine {

class ConditionSet : public Engine::Behaviour {
public:
    enum class ConditionSatisfactionMode : std::int32_t { All = 0, Any = 1 };

    // Scene setting.
    ConditionSatisfactionMode _ConditionalMode = ConditionSatisfactionMode::All;

    bool areConditionsSatisfied() const { return areConditionsSatisfied_; }
    const std::vector<InterfaceRef<Interfaces::ICondition>>& conditions() const { return _Conditions; }

    // The condition list becomes the conditions on this object, in component order.
    void Initialize();
    void OnStateBegin(State* currentState, State* previousState);
    void OnStateEnd(State* currentState, State* nextState);
    void UpdateConditions(State* state);
    void AddCondition(Interfaces::ICondition* condition);
    bool RemoveCondition(Interfaces::ICondition* condition);
    void ResetConditions();

    // Whether some condition's class is exactly T (classes derived from T do not count).
    template <typename T>
    bool HasCondition() const {
        return GetCondition<T>() != nullptr;
    }
    template <typename T>
    T* GetCondition() const {
        for (auto& c : _Conditions)
            if (auto* p = c.Get(); p && typeid(*p) == typeid(T)) return dynamic_cast<T*>(p);
        return nullptr;
    }

private:
    std::vector<InterfaceRef<Interfaces::ICondition>> _Conditions;
    bool areConditionsSatisfied_ = false;
};

}  // namespace TarnwickCore::StateMachine
