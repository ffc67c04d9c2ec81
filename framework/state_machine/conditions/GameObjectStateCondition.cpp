/*
 * Compares a target's activity in the hierarchy with the expected one, and logs a missing target
 * only while the caller's flag is still clear.
 */
#include "framework/state_machine/conditions/GameObjectStateCondition.h"

#include "engine/core/Log.h"
#include "framework/extensions/GameObjectExtensions.h"

namespace TarnwickCore::StateMachine::Conditions::Detail {

bool TargetMatches(const Engine::Ref<Engine::GameObject>& target, bool expectedActive, const Engine::Component& owner,
                   bool& reported) {
    Engine::GameObject* t = target.Get();
    if (!t) {
        if (!reported)
            Engine::Log::Error(owner.TypeName() + " (at '" +
                               Extensions::GameObjectExtensions::PathInHierarchy(owner.gameObject()) +
                               "') has no target object; it stays unsatisfied.");
        // The flag belongs to the caller, whose OnReset clears it; without it the error would
        // repeat on every step.
        reported = true;
        return false;
    }
    return t->activeInHierarchy() == expectedActive;
}

}  // namespace TarnwickCore::StateMachine::Conditions::Detail
