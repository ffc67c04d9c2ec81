// A condition satisfied once it has been triggered _CountToTrigger times during one visit of
// its state (at least once). Detrigger and the state's next begin start the count again.
#pragma once
#include <cstdint>

#include "framework/state_machine/conditions/ConditionBehaviour.h"

namespace TarnwickCore::StateMachine::Conditions {

class TriggeredMultipleCondition : public ConditionBehaviour {
public:
    std::int32_t _CountToTrigger = 0;

    std::int32_t countToTrigger() const { return _CountToTrigger; }
    void SetCountToTrigger(std::int32_t value) { _CountToTrigger = value; }
    std::int32_t count() const { return count_; }

    void Trigger() {
        ++count_;
        if (count_ >= _CountToTrigger) SetSatisfied(true);
    }
    void Detrigger() {
        count_ = 0;
        SetSatisfied(false);
    }
    void OnReset() override {
        ConditionBehaviour::OnReset();
        count_ = 0;
    }

private:
    std::int32_t count_ = 0;
};

}  // namespace TarnwickCore::StateMachine::Conditions
