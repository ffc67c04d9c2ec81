// Base of the ready-made conditions: a condition component that starts every visit of its
// state unsatisfied.
#pragma once
#include "engine/core/Behaviour.h"
#include "framework/state_machine/Interfaces.h"

namespace TarnwickCore::StateMachine::Conditions {

class ConditionBehaviour : public Engine::Behaviour, public Interfaces::ICondition {
public:
    bool isSatisfied() const override { return isSatisfied_; }
    void OnBegin(State*, State*) override { OnReset(); }
    void OnEnd(State*, State*) override {}
    void OnReset() override { isSatisfied_ = false; }
    void OnUpdate(State*) override {}

protected:
    ConditionBehaviour() = default;
    void SetSatisfied(bool value) { isSatisfied_ = value; }

private:
    bool isSatisfied_ = false;
};

}  // namespace TarnwickCore::StateMachine::Conditions
