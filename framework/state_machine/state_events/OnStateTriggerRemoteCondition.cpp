/*
 * Passes a begin or an end on to a condition in another machine: the configured hook calls one
 * routine, which goes from the tracker to the located object to its TriggeredCondition and gives
 * up at the first link that is missing.
 */
#include "framework/state_machine/state_events/OnStateTriggerRemoteCondition.h"

#include "engine/core/Log.h"
#include "framework/extensions/GameObjectExtensions.h"
#include "framework/state_machine/conditions/TriggeredCondition.h"

namespace TarnwickCore::StateMachine::StateEvents {

void OnStateTriggerRemoteCondition::OnBegin(State*, State*) {
    // With the type set to OnEnd this hook does nothing; the two hooks never both trigger under
    // one setting.
    if (_TriggerType == TriggerType::OnBegin) TriggerRemote();
}

void OnStateTriggerRemoteCondition::OnEnd(State*, State*) {
    if (_TriggerType == TriggerType::OnEnd) TriggerRemote();
}

void OnStateTriggerRemoteCondition::TriggerRemote() {
    auto* tracker = _Tracker.Get();
    if (!tracker) {
        Engine::Log::Error("OnStateTriggerRemoteCondition (at '" +
                           Extensions::GameObjectExtensions::PathInHierarchy(gameObject()) + "') has no tracker.");
        return;
    }
    if (!tracker->foundObject()) return;  // the tracker has reported its failed search
    Engine::GameObject* located = tracker->locatedObject();
    if (!located) return;
    auto* condition = located->GetComponent<Conditions::TriggeredCondition>();
    // The search itself succeeded here, so the log names the located object and not this one.
    if (!condition) {
        Engine::Log::Error("The object '" + Extensions::GameObjectExtensions::PathInHierarchy(*located) +
                           "' found by the tracker has no TriggeredCondition to trigger.");
        return;
    }
    condition->Trigger();
}

}  // namespace TarnwickCore::StateMachine::StateEvents
