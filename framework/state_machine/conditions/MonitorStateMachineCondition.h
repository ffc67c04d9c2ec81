// Base of the conditions that watch another state machine while their own state is current:
// they hear the watched machine's start and stop, and may run it for the duration of the
// state (initialise if needed and begin it as the state begins, shut it down as it ends).
#pragma once
#include "engine/core/Ref.h"
#include "framework/state_machine/conditions/ConditionBehaviour.h"

namespace TarnwickCore::StateMachine {
class StateMachine;
}

namespace TarnwickCore::StateMachine::Conditions {

class MonitorStateMachineCondition : public ConditionBehaviour {
public:
    Engine::Ref<StateMachine> m_StateMachine;
    bool m_ManageStateMachine = false;

    StateMachine* stateMachine() const { return m_StateMachine.Get(); }
    void SetStateMachine(StateMachine* value);
    bool manageStateMachine() const { return m_ManageStateMachine; }
    void SetManageStateMachine(bool value) { m_ManageStateMachine = value; }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;
    void OnDestroy() override { Unsubscribe(); }

protected:
    MonitorStateMachineCondition() = default;
    virtual void HandleStateMachineStarted() {}
    virtual void HandleStateMachineStopped() {}

private:
    void Unsubscribe();

    Engine::Ref<StateMachine> subscribedTo_;
    int startedToken_ = -1;
    int stoppedToken_ = -1;
};

// Satisfied when the watched machine stops with a fatal error (and not through a terminal branch).
class StateMachineErroredCondition : public MonitorStateMachineCondition {
protected:
    void HandleStateMachineStopped() override;
};

// Satisfied when the watched machine stops through a terminal branch without an error, in the
// expected final state when one is set.
class StateMachineShutDownNormallyCondition : public MonitorStateMachineCondition {
public:
    Engine::Ref<State> m_ExpectedFinalState;
    State* expectedFinalState() const { return m_ExpectedFinalState.Get(); }

protected:
    void HandleStateMachineStopped() override;
};

}  // namespace TarnwickCore::StateMachine::Conditions
