// The object-state condition under the name scenes use for objectives: satisfied while the
// target's activity in the hierarchy equals the expected one.
#pragma once
#include "framework/state_machine/conditions/GameObjectStateCondition.h"

namespace TarnwickCore::StateMachine::Conditions {

class ObjectiveCompleteCondition : public ConditionBehaviour {
public:
    Engine::Ref<Engine::GameObject> m_Target;
    bool m_ExpectedActive = false;

    void OnReset() override {
        ConditionBehaviour::OnReset();
        reported_ = false;
    }
    void OnUpdate(State*) override { SetSatisfied(Detail::TargetMatches(m_Target, m_ExpectedActive, *this, reported_)); }

private:
    bool reported_ = false;
};

}  // namespace TarnwickCore::StateMachine::Conditions
