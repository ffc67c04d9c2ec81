// Drives an exclusive object group as the state begins and as it ends: show one member, clear
// the group, or add or remove a persistent member.
#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "framework/frameworks/GameObjectGroup.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateManageGameObjectGroup : public AStateEventHandler {
public:
    // One action on the group, as set in the scene.
    class GOGAction {
    public:
        enum class ActionType : std::int32_t { None = 0, SetActive = 1, ClearActive = 2, AddPersistent = 3, RemovePersistent = 4 };

        ActionType _ActionType = ActionType::None;
        Engine::Ref<Engine::GameObject> _Object;

        GOGAction() = default;
        explicit GOGAction(ActionType type) : _ActionType(type) {}
        GOGAction(ActionType type, Engine::GameObject* obj) : _ActionType(type), _Object(obj) {}

        ActionType actionType() const { return _ActionType; }
        Engine::GameObject* object() const { return _Object.Get(); }
    };

    Engine::Ref<Frameworks::GameObjectGroup> _Group;
    GOGAction _OnBegin;
    GOGAction _OnEnd;

    Frameworks::GameObjectGroup* group() const { return _Group.Get(); }
    GOGAction& beginAction() { return _OnBegin; }
    GOGAction& endAction() { return _OnEnd; }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;

private:
    void Apply(const GOGAction& action);
};

}  // namespace TarnwickCore::StateMachine::StateEvents
