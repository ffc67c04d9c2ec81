// A condition satisfied once its duration has passed since its state began, on the clock its
// mode chooses; it stays satisfied until the state begins again.
#pragma once
#include <cstdint>

#include "framework/state_machine/conditions/ConditionBehaviour.h"

namespace TarnwickCore::StateMachine::Conditions {

class TimedCondition : public ConditionBehaviour {
public:
    // Normal: the frame time (scaled); Physics: the fixed-step length; Unscaled: the frame time
    // without the time scale.
    enum class TimeMode : std::int32_t { Normal = 0, Physics = 1, Unscaled = 2 };

    float m_Duration = 3;
    TimeMode m_UpdateMode = TimeMode::Normal;

    float timer() const { return timer_; }
    float duration() const { return m_Duration; }

    void OnReset() override;
    void OnUpdate(State* currentState) override;

private:
    float timer_ = 0;
};

}  // namespace TarnwickCore::StateMachine::Conditions
