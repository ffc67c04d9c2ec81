// A condition that follows another object: satisfied while the target's activity in the
// hierarchy equals the expected one, re-evaluated on every step.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/state_machine/conditions/ConditionBehaviour.h"

namespace TarnwickCore::StateMachine::Conditions {

namespace Detail {
// The shared step of the object-state conditions; a missing target leaves the condition
// unsatisfied and is reported once per visit of the state.
bool TargetMatches(const Engine::Ref<Engine::GameObject>& target, bool expectedActive, const Engine::Component& owner,
                   bool& reported);
}  // namespace Detail

// What the object-state conditions share; each named condition is its own class, so type
// queries keep them apart.
class ObjectActivityCondition : public ConditionBehaviour {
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

class GameObjectStateCondition : public ObjectActivityCondition {};

}  // namespace TarnwickCore::StateMachine::Conditions
