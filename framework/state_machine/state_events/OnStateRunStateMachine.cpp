/*
 * Starts and stops a second machine from the two hooks, resolving the reference anew in each; only
 * the begin hook reports a missing machine.
 */
#include "framework/state_machine/state_events/OnStateRunStateMachine.h"

#include "engine/core/Log.h"
#include "framework/extensions/GameObjectExtensions.h"
#include "framework/state_machine/StateMachine.h"

namespace TarnwickCore::StateMachine::StateEvents {

void OnStateRunStateMachine::OnBegin(State*, State*) {
    StateMachine* machine = _StateMachine.Get();
    if (!machine) {
        Engine::Log::Error("OnStateRunStateMachine (at '" + Extensions::GameObjectExtensions::PathInHierarchy(gameObject()) +
                           "') has no state machine to run.");
        return;
    }
    // A machine not yet initialised gets that done before Begin; one already initialised goes
    // straight to it.
    if (!machine->isInitialized()) machine->Initialize();
    machine->Begin();
}

void OnStateRunStateMachine::OnEnd(State*, State*) {
    if (StateMachine* machine = _StateMachine.Get()) machine->ShutDown();
}

}  // namespace TarnwickCore::StateMachine::StateEvents
