// A transition that completes its duration after the step that selected its branch, counted
// from the next step, on the clock its mode chooses.
#pragma once
#include <algorithm>
#include <cstdint>

#include "framework/state_machine/transitions/ATransition.h"

namespace TarnwickCore::StateMachine::Transitions {

class TimedTransition : public ATransition {
public:
    enum class TimeMode : std::int32_t { Normal = 0, Physics = 1, Unscaled = 2 };

    float m_Duration = 3;
    TimeMode m_UpdateMode = TimeMode::Normal;

    float timer() const { return timer_; }
    float duration() const { return m_Duration; }
    void SetDuration(float value) { m_Duration = value; }
    // The time still to run, limited to 0..duration.
    float timeRemaining() const { return std::clamp(m_Duration - timer_, 0.0f, std::max(0.0f, m_Duration)); }

    void OnBegin(State* currentState) override;
    void OnUpdate(State* currentState) override;

protected:
    virtual void Complete() { SetComplete(true); }

private:
    float timer_ = 0;
};

}  // namespace TarnwickCore::StateMachine::Transitions
