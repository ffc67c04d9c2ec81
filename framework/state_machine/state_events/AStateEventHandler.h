// Base of the ready-made state events: components on a state's object or on one of its
// branches' objects that the state calls as it begins and as it ends.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/state_machine/Branch.h"
#include "framework/state_machine/Interfaces.h"

namespace TarnwickCore::StateMachine::StateEvents {

class AStateEventHandler : public Engine::Behaviour, public Interfaces::IStateEventHandler {
public:
    // The branch whose object carries this event; none when it sits on the state's object.
    Branch* parentBranch() const override { return parentBranch_.Get(); }
    void SetParentBranch(Branch* value) override { parentBranch_ = Engine::Ref<Branch>(value); }

    void OnBegin(State* currentState, State* previousState) override = 0;
    void OnEnd(State* currentState, State* nextState) override = 0;

protected:
    AStateEventHandler() = default;

private:
    Engine::Ref<Branch> parentBranch_;
};

// An event that runs one action of type T as the state begins and/or as it ends.
template <typename T>
class AOnStateBeginEndEvent : public AStateEventHandler {
public:
    bool _ExecuteOnBegin = false;
    T _OnBegin{};
    bool _ExecuteOnEnd = false;
    T _OnEnd{};

    T& onBegin() { return _OnBegin; }
    T& onEnd() { return _OnEnd; }

    void OnBegin(State*, State*) override {
        if (_ExecuteOnBegin) Execute(_OnBegin);
    }
    void OnEnd(State*, State*) override {
        if (_ExecuteOnEnd) Execute(_OnEnd);
    }

protected:
    virtual void Execute(T value) = 0;
};

}  // namespace TarnwickCore::StateMachine::StateEvents
