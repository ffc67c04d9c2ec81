// Creates an instance of an object template as the state begins and runs the instance's state
// machine; destroys the instance as the state ends (unless told to keep it). The template is
// named directly, or by a built-in resource path.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateInstantiate : public AStateEventHandler {
public:
    enum class LoadType : std::int32_t { Prefab = 0, Resource = 1 };

    LoadType _LoadType = LoadType::Prefab;
    std::string _Prefab;      // template key
    std::string _PrefabPath;  // built-in resource path
    Engine::Ref<Engine::Transform> _OptionalParent;
    bool _DestroyOnEnd = true;

    LoadType loadType() const { return _LoadType; }
    StateMachine* stateMachine() const { return stateMachine_.Get(); }
    Engine::GameObject* instance() const { return instance_.Get(); }
    // The resource last loaded from _PrefabPath when it names an object template: its key.
    const std::optional<std::string>& loadedResource() const { return loadedResource_; }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;

private:
    Engine::Ref<StateMachine> stateMachine_;
    Engine::Ref<Engine::GameObject> instance_;
    std::optional<std::string> loadedResource_;
};

}  // namespace TarnwickCore::StateMachine::StateEvents
