/*
 * Keeps at most one batch of instance handles: whatever an earlier visit left is cleared before
 * OnBegin creates the next batch.
 */
#include "framework/state_machine/state_events/OnStateInstantiatePrefab.h"

#include "engine/core/Runtime.h"

namespace TarnwickCore::StateMachine::StateEvents {

void OnStateInstantiatePrefab::OnBegin(State*, State*) {
    // With three keys and _DestroyOnExit off, a second visit still leaves three handles, not six.
    DestroyInstances();
    Engine::Transform* parent = _Parent.Get();
    for (auto& key : _Prefabs)
        _Instances.emplace_back(Engine::Instantiate(key, parent ? &parent->gameObject() : nullptr));
}

void OnStateInstantiatePrefab::OnEnd(State*, State*) {
    if (_DestroyOnExit) DestroyInstances();
}

void OnStateInstantiatePrefab::DestroyInstances() {
    // An instance already destroyed elsewhere resolves to null and is skipped.
    for (auto& instance : _Instances)
        if (Engine::GameObject* o = instance.Get()) Engine::Destroy(o);
    _Instances.clear();
}

}  // namespace TarnwickCore::StateMachine::StateEvents
