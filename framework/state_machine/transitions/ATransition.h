// Base of the ready-made transitions: a transition component that is incomplete from the step
// that selected its branch until it reports completion.
#pragma once
#include "engine/core/Behaviour.h"
#include "framework/state_machine/Interfaces.h"

namespace TarnwickCore::StateMachine::Transitions {

class ATransition : public Engine::Behaviour, public Interfaces::ITransition {
public:
    bool isComplete() const override { return isComplete_; }
    void OnBegin(State*) override { isComplete_ = false; }
    void OnEnd(State*) override {}
    void OnUpdate(State*) override {}

protected:
    ATransition() = default;
    void SetComplete(bool value) { isComplete_ = value; }

private:
    bool isComplete_ = false;
};

}  // namespace TarnwickCore::StateMachine::Transitions
