/*
 * Resolves a template key, instantiates it and gets the new object's machine running, all within
 * OnBegin. The handles instance_ and stateMachine_ carry the result to OnEnd, which destroys the
 * object and clears them, or leaves both in place when _DestroyOnEnd is off.
 */
#include "framework/state_machine/state_events/OnStateInstantiate.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/extensions/GameObjectExtensions.h"
#include "framework/state_machine/StateMachine.h"

namespace TarnwickCore::StateMachine::StateEvents {

void OnStateInstantiate::OnBegin(State*, State*) {
    std::string source;
    if (_LoadType == LoadType::Prefab) {
        source = _Prefab;
    } else if (_LoadType == LoadType::Resource) {
        auto& runtime = Engine::Runtime::Current();
        // Cleared first, so a path that names no template cannot fall back on the key of an
        // earlier visit.
        loadedResource_.reset();
        if (runtime.HasTemplate(_PrefabPath)) loadedResource_ = _PrefabPath;
        if (loadedResource_) source = *loadedResource_;
    }
    // Catches an unset _Prefab, a path without a template and a load type outside the enumeration
    // alike.
    if (source.empty()) {
        Engine::Log::Error("OnStateInstantiate (at '" + Extensions::GameObjectExtensions::PathInHierarchy(gameObject()) +
                           "') has no object template to instantiate.");
        return;
    }
    Engine::Transform* parent = _OptionalParent.Get();
    // Replaces the handle of an earlier visit; an instance kept by _DestroyOnEnd being off is then
    // no longer reachable from here.
    instance_ = Engine::Ref<Engine::GameObject>(Engine::Instantiate(source, parent ? &parent->gameObject() : nullptr));
    Engine::GameObject* created = instance_.Get();
    if (!created) return;
    stateMachine_ = Engine::Ref<StateMachine>(created->GetComponent<StateMachine>());
    StateMachine* machine = stateMachine_.Get();
    if (!machine) {
        Engine::Log::Error(
            "There is no state machine on the instantiated prefab. Please ensure that the specified prefab has an attached state machine.");
        return;
    }
    // A machine that starts itself is left to do so.
    if (machine->autoStart()) return;
    // Initialize registers the states, so it has to precede Begin; a machine that is already
    // initialised skips it.
    if (!machine->isInitialized()) machine->Initialize();
    machine->Begin();
}

void OnStateInstantiate::OnEnd(State*, State*) {
    Engine::GameObject* created = instance_.Get();
    if (!created || !_DestroyOnEnd) return;
    Engine::DestroyImmediate(created);
    instance_.Reset();
    stateMachine_.Reset();
    // The engine has no release of unreferenced assets yet; the resource is only forgotten.
    if (_LoadType == LoadType::Resource) loadedResource_.reset();
}

}  // namespace TarnwickCore::StateMachine::StateEvents
