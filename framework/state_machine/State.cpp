/*
 * Runs the life of one state: Initialize gathers its handlers and branches, Begin activates its
 * object and notifies them, and End notifies them again and deactivates it. In between, each
 * UpdateState either polls the branches for an exit or, once one is chosen, advances that branch's
 * transition. When the exit is ready it is written into the Control passed in; the state does not
 * switch the machine itself.
 */
#include "framework/state_machine/State.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/extensions/GameObjectExtensions.h"
#include "framework/state_machine/Branch.h"
#include "framework/state_machine/Control.h"
#include "framework/state_machine/StateMachine.h"

namespace TarnwickCore::StateMachine {

using Extensions::GameObjectExtensions::PathInHierarchy;
using Interfaces::IStateEventHandler;

bool State::isTransitionComplete() const {
    if (!isTransitioning_) return false;
    auto* transition = activeTransition_.Get();
    return !transition || transition->isComplete();
}

bool State::Initialize(StateMachine& machine) {
    stateMachine_ = Engine::Ref<StateMachine>(&machine);
    gameObject().SetActive(false);
    // The list is rebuilt from the components, so a second call does not double the handlers, but
    // those added through RegisterEventHandler are dropped.
    _StateEventHandlers.clear();
    for (auto* handler : GetComponents<IStateEventHandler>()) _StateEventHandlers.emplace_back(handler);

    bool ok = true;
    // Only a warning: the result stays true, and such a state just never requests a change by
    // itself.
    if (_Branches.empty()) {
        Engine::Log::Warning(
            Engine::Format("BranchingState (at '{0}') has no branches assigned.", PathInHierarchy(gameObject())));
    } else {
        for (std::size_t i = 0; i < _Branches.size(); ++i) {
            Branch* branch = _Branches[i].Get();
            if (!branch) {
                Engine::Log::Error(Engine::Format("State (at '{0}') lists a branch that does not exist (entry {1}).",
                                                  PathInHierarchy(gameObject()), static_cast<int>(i)));
                ok = false;
                // The loop goes on after a bad entry, so one call reports every faulty branch.
                continue;
            }
            for (auto* handler : branch->GetComponents<IStateEventHandler>()) {
                handler->SetParentBranch(branch);
                _StateEventHandlers.emplace_back(handler);
            }
            if (!branch->Initialize()) {
                Engine::Log::Error(Engine::Format("Branch (at '{0}') has no ConditionSet on its object.",
                                                  PathInHierarchy(branch->gameObject())));
                ok = false;
            }
        }
    }
    isInitialized_ = ok;
    return ok;
}

void State::Begin(State* previousState) {
    Engine::Ref<State> self(this);
    gameObject().SetActive(true);
    // Activating the object can run other components' code, which may destroy this state; no
    // member may be touched after that.
    if (!self) return;
    isTransitioning_ = false;
    activeTransition_ = nullptr;
    // The last choice stays readable after End and is dropped only here.
    selectedBranch_.Reset();
    for (std::size_t i = 0; i < _Branches.size(); ++i)
        if (Branch* branch = _Branches[i].Get()) branch->OnStateBegin(this, previousState);
    for (std::size_t i = 0; i < _StateEventHandlers.size(); ++i)
        if (auto* handler = _StateEventHandlers[i].Get()) handler->OnBegin(this, previousState);
}

void State::End(State* nextState) {
    // An end step can deactivate or shut down the machine, which ends this state again.
    if (ending_) return;
    ending_ = true;
    Engine::Ref<State> self(this);
    // Also reached when the state is ended halfway through a transition, so OnEnd does not imply
    // that the transition completed.
    if (auto* transition = activeTransition_.Get()) transition->OnEnd(this);
    // A handler may destroy the state, so self is tested before the list is read again.
    for (std::size_t i = 0; self && i < _StateEventHandlers.size(); ++i)
        if (auto* handler = _StateEventHandlers[i].Get()) handler->OnEnd(this, nextState);
    for (std::size_t i = 0; self && i < _Branches.size(); ++i)
        if (Branch* branch = _Branches[i].Get()) branch->OnStateEnd(this, nextState);
    if (!self) return;
    gameObject().SetActive(false);
    // Cleared only after the deactivation, so that a shutdown set off by it still finds the state
    // ending.
    ending_ = false;
}

void State::UpdateState(Control& control) {
    if (isTransitioning_) {
        if (auto* transition = activeTransition_.Get()) transition->OnUpdate(this);
    } else {
        for (std::size_t i = 0; i < _Branches.size(); ++i) {
            Branch* branch = _Branches[i].Get();
            if (!branch) continue;
            branch->UpdateBranch(this);
            // The first satisfied branch in list order wins. Later ones are still updated in this
            // step, but can no longer be chosen.
            if (!isTransitioning_ && branch->areConditionsSatisfied()) {
                selectedBranch_ = Engine::Ref<Branch>(branch);
                activeTransition_ = branch->transition;
                isTransitioning_ = true;
                if (auto* transition = activeTransition_.Get()) transition->OnBegin(this);
            }
        }
    }
    // Checked in the step of the choice too: a branch without a transition makes its request at
    // once.
    if (isTransitionComplete()) {
        Branch* selected = selectedBranch_.Get();
        // If the chosen branch has been destroyed, the request is not terminal and has no target,
        // which the machine treats as a fatal error.
        control.Set(selected && selected->isTerminal(), selected ? selected->nextState() : nullptr);
    }
}

void State::RegisterEventHandler(IStateEventHandler* handler) {
    if (!handler) return;
    // A handler listed twice would get each begin and end step twice.
    for (auto& h : _StateEventHandlers)
        if (h.Get() == handler) return;
    _StateEventHandlers.emplace_back(handler);
}

bool State::DeregisterEventHandler(IStateEventHandler* handler) {
    auto it = std::find_if(_StateEventHandlers.begin(), _StateEventHandlers.end(),
                           [handler](auto& h) { return h.Get() == handler; });
    if (it == _StateEventHandlers.end()) return false;
    _StateEventHandlers.erase(it);
    return true;
}

}  // namespace TarnwickCore::StateMachine
