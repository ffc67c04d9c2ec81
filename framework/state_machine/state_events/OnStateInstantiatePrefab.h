// Creates one instance of each listed object template under a parent as the state begins,
// replacing the instances of an earlier visit; destroys them as the state ends when told to.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateInstantiatePrefab : public AStateEventHandler {
public:
    Engine::Ref<Engine::Transform> _Parent;
    std::vector<std::string> _Prefabs;  // template keys
    bool _DestroyOnExit = false;
    std::vector<Engine::Ref<Engine::GameObject>> _Instances;

    Engine::Ref<Engine::Transform>& parent() { return _Parent; }
    std::vector<std::string>& prefabs() { return _Prefabs; }
    bool destroyOnExit() const { return _DestroyOnExit; }
    const std::vector<Engine::Ref<Engine::GameObject>>& instances() const { return _Instances; }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;

private:
    void DestroyInstances();
};

}  // namespace TarnwickCore::StateMachine::StateEvents
