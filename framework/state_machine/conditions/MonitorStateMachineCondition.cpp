/*
 * Ties a condition to another machine's events for one visit of its state. OnBegin clears the
 * result, subscribes and, in managed mode, starts the watched machine. The stop handlers of the
 * derived conditions then judge the run from that machine's shutDownState and error. OnEnd
 * unsubscribes before it shuts the machine down, so a stop caused by leaving the state is not
 * judged.
 */
#include "framework/state_machine/conditions/MonitorStateMachineCondition.h"

#include "engine/core/Log.h"
#include "framework/extensions/GameObjectExtensions.h"
#include "framework/state_machine/State.h"
#include "framework/state_machine/StateMachine.h"

namespace TarnwickCore::StateMachine::Conditions {

void MonitorStateMachineCondition::SetStateMachine(StateMachine* value) { m_StateMachine = Engine::Ref<StateMachine>(value); }

void MonitorStateMachineCondition::OnBegin(State* currentState, State* previousState) {
    ConditionBehaviour::OnBegin(currentState, previousState);
    // Drops subscriptions left from a visit that had no OnEnd; otherwise their tokens would be
    // overwritten below and the handlers would run twice.
    Unsubscribe();
    StateMachine* machine = m_StateMachine.Get();
    if (!machine) {
        Engine::Log::Error(TypeName() + " (at '" + Extensions::GameObjectExtensions::PathInHierarchy(gameObject()) +
                           "') has no state machine to monitor; it stays unsatisfied.");
        return;
    }
    // The handlers hold this condition by a checked handle: a destroyed condition hears nothing.
    Engine::Ref<MonitorStateMachineCondition> self(this);
    // Remembers the machine that issued the tokens, because SetStateMachine may point
    // m_StateMachine elsewhere before Unsubscribe runs.
    subscribedTo_ = Engine::Ref<StateMachine>(machine);
    startedToken_ = machine->started.Subscribe([self] {
        if (auto* c = self.Get()) c->HandleStateMachineStarted();
    });
    stoppedToken_ = machine->stopped.Subscribe([self] {
        if (auto* c = self.Get()) c->HandleStateMachineStopped();
    });
    // Comes after subscribing, so that events raised inside Begin already reach the handlers.
    if (m_ManageStateMachine) {
        if (!machine->isInitialized()) machine->Initialize();
        machine->Begin();
    }
}

void MonitorStateMachineCondition::OnEnd(State* currentState, State* nextState) {
    ConditionBehaviour::OnEnd(currentState, nextState);
    Unsubscribe();
    StateMachine* machine = m_StateMachine.Get();
    if (machine && m_ManageStateMachine && machine->isStarted()) machine->ShutDown();
}

void MonitorStateMachineCondition::Unsubscribe() {
    if (StateMachine* machine = subscribedTo_.Get()) {
        machine->started.Unsubscribe(startedToken_);
        machine->stopped.Unsubscribe(stoppedToken_);
    }
    subscribedTo_.Reset();
    startedToken_ = stoppedToken_ = -1;
}

void StateMachineErroredCondition::HandleStateMachineStopped() {
    StateMachine* machine = stateMachine();
    // A run that ended through a terminal branch has a shutDownState and does not count here, even
    // if error holds text.
    SetSatisfied(machine && !machine->shutDownState() && !machine->error().empty());
}

void StateMachineShutDownNormallyCondition::HandleStateMachineStopped() {
    StateMachine* machine = stateMachine();
    if (!machine || !machine->shutDownState() || !machine->error().empty()) {
        SetSatisfied(false);
        return;
    }
    State* expected = m_ExpectedFinalState.Get();
    // Without an expected state, any final state satisfies the condition.
    SetSatisfied(!expected || machine->shutDownState() == expected);
}

}  // namespace TarnwickCore::StateMachine::Conditions
