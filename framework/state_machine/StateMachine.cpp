/*
 * Gathers the states below its object, runs one of them at a time and carries out the changes they
 * request. Initialize must succeed before Begin, and Begin must come before SetState. On each step
 * of the chosen cycle the current state may fill the run's Control, which then leads to SetState
 * or ShutDown. Errors in a change of state are stored, logged and end the run. Handlers can call
 * back in at nearly every point, so the flags and checked references are tested again after such
 * calls.
 */
#include "framework/state_machine/StateMachine.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/extensions/GameObjectExtensions.h"
#include "framework/state_machine/State.h"

namespace TarnwickCore::StateMachine {

using Extensions::GameObjectExtensions::PathInHierarchy;

State* StateMachine::currentState() const { return GetState(currentStateId_); }

State* StateMachine::GetState(int stateId) const {
    auto it = _States.find(stateId);
    return it == _States.end() ? nullptr : it->second.Get();
}

void StateMachine::SetShutDownState(State* state) { shutDownState_ = Engine::Ref<State>(state); }

// ---------------------------------------------------------------- engine steps

void StateMachine::OnEnable() {
    // Does nothing before the first Initialize, which does its own auto start; a machine that is
    // disabled and enabled again starts anew here.
    if (isInitialized_ && _AutoStart) Begin(initialState());
}

void StateMachine::Start() {
    if (!isInitialized_) Initialize();
}

void StateMachine::OnDisable() { ShutDown(); }

void StateMachine::Update() { StepIfRunning(UpdateCycle::EveryFrame); }
void StateMachine::FixedUpdate() { StepIfRunning(UpdateCycle::FixedStep); }
void StateMachine::LateUpdate() { StepIfRunning(UpdateCycle::LateFrame); }

void StateMachine::StepIfRunning(UpdateCycle cycle) {
    // All three engine callbacks arrive here, and only the one matching the chosen cycle steps the
    // machine.
    if (_UpdateCycle != cycle) return;
    if (isInitialized_ && isStarted_ && currentState()) UpdateCurrentState();
}

// ---------------------------------------------------------------- set-up

void StateMachine::Initialize() {
    // Rebuilding the states under a running machine would switch its current state off without
    // its end steps; end the run properly first.
    if (isStarted_) ShutDown();
    states().clear();
    isInitialized_ = false;
    // On failure the machine stays uninitialised: the event is not raised and Begin refuses to
    // start.
    if (!SearchStates(gameObject(), 0)) return;
    isInitialized_ = true;
    InvokeEvent(initialized);
    if (_AutoStart) Begin(initialState());
}

bool StateMachine::SearchStates(Engine::GameObject& object, int depth) {
    // Zero or less means no limit. With 1, the direct children are searched at depth 0 and the
    // call for their children returns at once.
    if (_StateSearchDepth > 0 && depth >= _StateSearchDepth) return true;
    bool ok = true;
    auto children = object.children();
    for (auto* child : children) {
        // AddState stands before the && so that it runs even after a failure and every faulty
        // state is reported.
        for (auto* state : child->GetComponents<State>()) ok = AddState(*state) && ok;
        // States on a child that carries its own machine are still added here, but nothing below
        // that child is.
        if (!child->GetComponent<StateMachine>()) ok = SearchStates(*child, depth + 1) && ok;
    }
    return ok;
}

bool StateMachine::AddState(State& state) {
    // Ids follow the search order: the first state found gets 0, the next 1.
    if (_AutoAssignStateIds) state._Id = static_cast<int>(_States.size());
    if (State* other = GetState(state.id()); other && other != &state) {
        Engine::Log::Error(Engine::Format("State (at '{0}') has the id {1}, which the state at '{2}' already has.",
                                          PathInHierarchy(state.gameObject()), state.id(),
                                          PathInHierarchy(other->gameObject())));
        return false;
    }
    _States[state.id()] = Engine::Ref<State>(&state);
    return state.Initialize(*this);
}

void StateMachine::RemoveState(State& state) { _States.erase(state.id()); }

// ---------------------------------------------------------------- runs

void StateMachine::Begin() { Begin(initialState()); }

void StateMachine::Begin(State* startState) {
    if (!isInitialized_) {
        Engine::Log::Warning("This state machine has not been initialised yet and thus cannot be started.");
        return;
    }
    if (isStarted_) {
        Engine::Log::Warning(
            "The state machine has already been started and will need to be shut down before it can be restarted.");
        return;
    }
    if (!startState) {
        Engine::Log::Warning("Initial state has not been set, the state machine will not be started.");
        return;
    }
    _InitialState = Engine::Ref<State>(startState);
    // Must precede SetState, which refuses to work on a machine that is not started.
    isStarted_ = true;
    // Each run gets its own request object, so a step still finishing from an earlier run cannot
    // clear a request of this one.
    control = std::make_shared<Control>();
    // The outcome of an earlier run must not be read as the outcome of this one.
    shutDownState_.Reset();
    error_.clear();
    SetState(startState);
    // A start state that could not be entered has already ended the run.
    if (isStarted_) InvokeEvent(started);
}

void StateMachine::ShutDown() {
    if (shuttingDown_ || stopAfterEnd_) return;
    bool wasStarted = isStarted_;
    // Cleared before the end steps, so a handler that calls SetState there gets a warning instead
    // of entering a new state.
    isStarted_ = false;
    State* current = currentState();
    if (!current && !wasStarted) return;
    if (current && current->isEnding()) {
        // Called from one of the state's own end steps: its remaining handlers, its conditions'
        // ends and its deactivation come first, then the run stops (SetState finishes it).
        stopAfterEnd_ = true;
        return;
    }
    // Ending the state may disable this machine and call ShutDown again; the flag makes that inner
    // call return.
    shuttingDown_ = true;
    if (current) current->End(nullptr);
    shuttingDown_ = false;
    FinishStop();
}

void StateMachine::FinishStop() {
    stopAfterEnd_ = false;
    // Reset before the event, so its handlers see no current state and may begin a new run.
    currentStateId_ = NO_STATE;
    InvokeEvent(stopped);
}

void StateMachine::SetState(State* newState) {
    if (!newState) {
        SetFatalError("The provided state is null.");
        return;
    }
    // Compares the object, not just the id: another machine's state with id 2 is refused even if
    // this machine has its own state 2.
    if (GetState(newState->id()) == newState) {
        SetState(newState->id());
        return;
    }
    SetFatalError(Engine::Format(
        "The provided state does not match any of state machine's states.\nProvided state: {0} [{1}] [{2}]\nState machine: {3}",
        PathInHierarchy(newState->gameObject()), newState->TypeName(), newState->GetInstanceID(),
        PathInHierarchy(gameObject())));
}

void StateMachine::SetState(int newStateId) {
    if (!isInitialized_) {
        Engine::Log::Warning(Engine::Format(
            "Cannot set state to {0} as this state machine has not been fully initialised yet!", newStateId));
        return;
    }
    if (!isStarted_) {
        Engine::Log::Warning("The state machine has not been started yet.");
        return;
    }
    // Not an error: the state is ended and begun again.
    if (newStateId == currentStateId_) Engine::Log::Info("Entering a state from the same state.");
    State* next = GetState(newStateId);
    if (!next) {
        SetFatalError(Engine::Format("State with id {0} does not exist!", newStateId));
        return;
    }
    // The end steps below may destroy either state, so both are held through checked references.
    Engine::Ref<State> keepNext(next);
    Engine::Ref<State> previous(currentState());
    int previousId = currentStateId_;
    if (State* current = previous.Get()) {
        current->End(next);
        if (stopAfterEnd_) {
            FinishStop();
            return;
        }
        // An end handler may have switched the machine off or moved it on already.
        if (!isStarted_ || currentStateId_ != previousId || !keepNext) return;
    }
    // Set before Begin, so handlers that run there already see the new state as current.
    currentStateId_ = next->id();
    next->Begin(previous.Get());
}

void StateMachine::UpdateCurrentState() {
    State* current = currentState();
    if (!current) return;
    // A handler may restart the machine and replace control during the step; this copy keeps the
    // old request object alive until the end.
    std::shared_ptr<Control> runControl = control;
    if (!runControl) return;
    current->UpdateState(*runControl);
    if (runControl->isSet()) {
        if (runControl->isTerminal()) {
            // Recorded first, because ShutDown resets the current state.
            SetShutDownState(currentState());
            ShutDown();
        } else {
            SetState(runControl->newState());
        }
    }
    runControl->Clear();
}

void StateMachine::SetFatalError(const std::string& errorText) {
    // Stored before ShutDown so that handlers of the stopped event can read it; the text remains
    // until the next Begin.
    error_ = errorText;
    Engine::Log::Error(errorText);
    ShutDown();
}

void StateMachine::InvokeEvent(Event& event) {
    for (auto& handler : event.Snapshot()) {
        // Caught per handler: one that throws is logged and the rest are still called.
        try {
            handler();
        } catch (const std::exception& e) {
            Engine::Log::Error(Engine::Format("Error occurred while invoking event: {0}", e.what()));
        } catch (...) {
            Engine::Log::Error("Error occurred while invoking event: unknown exception");
        }
    }
}

}  // namespace TarnwickCore::StateMachine
