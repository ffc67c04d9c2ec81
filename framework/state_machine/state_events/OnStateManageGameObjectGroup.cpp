/*
 * Each hook hands its own configured action to one shared routine, which resolves the group and
 * forwards a single call to it, so begin and end differ only in the action they carry.
 */
#include "framework/state_machine/state_events/OnStateManageGameObjectGroup.h"

#include "engine/core/Log.h"
#include "framework/extensions/GameObjectExtensions.h"

namespace TarnwickCore::StateMachine::StateEvents {

void OnStateManageGameObjectGroup::OnBegin(State*, State*) { Apply(_OnBegin); }
void OnStateManageGameObjectGroup::OnEnd(State*, State*) { Apply(_OnEnd); }

void OnStateManageGameObjectGroup::Apply(const GOGAction& action) {
    using Type = GOGAction::ActionType;
    // Checked before the group, so a hook with nothing to do logs no error even when no group is
    // set.
    if (action._ActionType == Type::None) return;
    Frameworks::GameObjectGroup* target = _Group.Get();
    if (!target) {
        Engine::Log::Error("OnStateManageGameObjectGroup (at '" +
                           Extensions::GameObjectExtensions::PathInHierarchy(gameObject()) + "') has no group to manage.");
        return;
    }
    switch (action._ActionType) {
        case Type::SetActive: target->SetActive(action.object()); break;
        case Type::ClearActive: target->ClearActive(); break;
        case Type::AddPersistent: target->AddPersistentObject(action.object()); break;
        case Type::RemovePersistent: target->RemovePersistentObject(action.object()); break;
        // A number outside the enum changes nothing.
        default: break;
    }
}

}  // namespace TarnwickCore::StateMachine::StateEvents
