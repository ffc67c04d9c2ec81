// One exit of a state: taken when its condition set is satisfied, after its transition (if
// any) has completed; it leads to its next state or, when terminal, ends the machine's run.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/state_machine/InterfaceRef.h"
#include "framework/state_machine/Interfaces.h"

namespace TarnwickCore::StateMachine {

class Branch : public Engine::Behaviour, public Interfaces::IBranch {
public:
    // Scene settings.
    bool _IsTerminal = false;
    Engine::Ref<State> _NextState;
    // Given in the scene, or found on the branch's object by Initialize.
    InterfaceRef<Interfaces::ITransition> transition;

    bool isTerminal() const override { return _IsTerminal; }
    void SetIsTerminal(bool value) override { _IsTerminal = value; }
    // -1 (no state) when terminal or without a next state.
    int nextStateId() const override;
    State* nextState() const override;
    void SetNextState(State* value) override;
    ConditionSet* conditionSet() const override { return conditionSet_.Get(); }
    bool areConditionsSatisfied() const;

    // Returns false when the branch's object carries no ConditionSet.
    bool Initialize();
    void OnStateBegin(State* currentState, State* previousState);
    void OnStateEnd(State* currentState, State* nextState);
    void UpdateBranch(State* currentState);

private:
    Engine::Ref<ConditionSet> conditionSet_;
};

}  // namespace TarnwickCore::StateMachine
