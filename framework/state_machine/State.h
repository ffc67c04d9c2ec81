// One state of a machine: its object is active exactly while it is current. Its branches are
// its exits, tried in list order on every step; its state events run as it begins and ends.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/state_machine/InterfaceRef.h"
#include "framework/state_machine/Interfaces.h"

namespace TarnwickCore::StateMachine {

class Branch;
class Control;
class StateMachine;

class State : public Engine::Behaviour {
public:
    // Scene settings. The id is given by the machine when it assigns ids itself.
    int _Id = 0;
    std::vector<Engine::Ref<Branch>> _Branches;

    int id() const { return _Id; }
    StateMachine* stateMachine() const { return stateMachine_.Get(); }
    template <typename T>
    T* GetStateMachine() const {
        return dynamic_cast<T*>(stateMachine());
    }
    bool isInitialized() const { return isInitialized_; }
    Branch* selectedBranch() const { return selectedBranch_.Get(); }
    bool isTransitioning() const { return isTransitioning_; }
    // False when not transitioning; true when transitioning without a transition; otherwise
    // whether the transition has completed.
    bool isTransitionComplete() const;
    // True while the state runs its end steps.
    bool isEnding() const { return ending_; }

    // Called by the machine. Initialize returns false when a branch of the list is missing or
    // lacks its condition set (a scene error, reported on the log).
    bool Initialize(StateMachine& stateMachine);
    void Begin(State* previousState);
    void End(State* nextState);
    void UpdateState(Control& control);

    void RegisterEventHandler(Interfaces::IStateEventHandler* handler);
    bool DeregisterEventHandler(Interfaces::IStateEventHandler* handler);
    const std::vector<InterfaceRef<Interfaces::IStateEventHandler>>& stateEventHandlers() const {
        return _StateEventHandlers;
    }

protected:
    Interfaces::ITransition* activeTransition() const { return activeTransition_.Get(); }

    // The state's own handlers first, then those of each branch in branch order.
    std::vector<InterfaceRef<Interfaces::IStateEventHandler>> _StateEventHandlers;

private:
    Engine::Ref<StateMachine> stateMachine_;
    bool isInitialized_ = false;
    Engine::Ref<Branch> selectedBranch_;
    bool isTransitioning_ = false;
    bool ending_ = false;
    InterfaceRef<Interfaces::ITransition> activeTransition_;
};

}  // namespace TarnwickCore::StateMachine
