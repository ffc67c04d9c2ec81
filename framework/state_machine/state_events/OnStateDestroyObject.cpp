/*
 * Destroys one configured target at one end of the state's visit. OnBegin and OnEnd each compare
 * the trigger setting with their own moment and share DestroyTarget, which picks the engine call
 * by the target's type and the destroy setting.
 */
#include "framework/state_machine/state_events/OnStateDestroyObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/extensions/GameObjectExtensions.h"

namespace TarnwickCore::StateMachine::StateEvents {

void OnStateDestroyObject::OnBegin(State*, State*) {
    if (_TriggerBehaviour == TriggerBehaviour::OnBegin) DestroyTarget();
}

void OnStateDestroyObject::OnEnd(State*, State*) {
    if (_TriggerBehaviour == TriggerBehaviour::OnEnd) DestroyTarget();
}

void OnStateDestroyObject::DestroyTarget() {
    Engine::Object* target = _Target.Get();
    if (!target) {
        Engine::Log::Error("OnStateDestroyObject (at '" + Extensions::GameObjectExtensions::PathInHierarchy(gameObject()) +
                           "') has no target to destroy.");
        return;
    }
    // At most one of the two casts succeeds for an object or a component; a target of neither type
    // is left alone without a message.
    auto* object = dynamic_cast<Engine::GameObject*>(target);
    auto* component = dynamic_cast<Engine::Component*>(target);
    if (_DestroyBehaviour == DestroyBehaviour::DestroyImmediate) {
        if (object) Engine::DestroyImmediate(object);
        else if (component) Engine::DestroyImmediate(component);
    } else {
        // _Timeout matters only on this path; immediate destruction ignores it.
        if (object) Engine::Destroy(object, _Timeout);
        else if (component) Engine::Destroy(component, _Timeout);
    }
}

}  // namespace TarnwickCore::StateMachine::StateEvents
