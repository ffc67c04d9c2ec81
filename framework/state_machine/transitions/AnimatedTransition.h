// A transition that sets an animation trigger on a list of animators when its branch is
// selected, and completes once every animator has entered a new state after that and played
// it through. Absent animators and animators without a controller are passed over; with none
// left to wait for, it completes at once.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Ref.h"
#include "framework/state_machine/transitions/ATransition.h"

namespace TarnwickCore::StateMachine::Transitions {

class AnimatedTransition : public ATransition {
public:
    std::string m_Trigger;
    std::vector<Engine::Ref<Engine::Animator>> m_Animators;

    const std::string& trigger() const { return m_Trigger; }
    void SetTrigger(std::string value) { m_Trigger = std::move(value); }
    std::vector<Engine::Ref<Engine::Animator>>& animators() { return m_Animators; }

    void OnBegin(State* currentState) override;
    void OnUpdate(State* currentState) override;

private:
    bool AllPlayedThrough() const;

    struct Watch {
        Engine::Ref<Engine::Animator> animator;
        int entriesAtTrigger = 0;
    };
    std::vector<Watch> watched_;
};

}  // namespace TarnwickCore::StateMachine::Transitions
