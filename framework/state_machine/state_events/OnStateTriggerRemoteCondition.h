// Triggers the TriggeredCondition of a machine that lives on a persistent object, found by a
// beacon tracker, as the state begins or as it ends.
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "framework/frameworks/DDOLBeaconPattern.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateTriggerRemoteCondition : public AStateEventHandler {
public:
    enum class TriggerType : std::int32_t { OnBegin = 0, OnEnd = 1 };

    TriggerType _TriggerType = TriggerType::OnBegin;
    Engine::Ref<Frameworks::DDOLBeaconPattern::DDOLTracker> _Tracker;

    TriggerType triggerType() const { return _TriggerType; }
    Frameworks::DDOLBeaconPattern::DDOLTracker* tracker() const { return _Tracker.Get(); }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;

private:
    void TriggerRemote();
};

}  // namespace TarnwickCore::StateMachine::StateEvents
