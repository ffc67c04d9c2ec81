/*
 * Binds operation names to methods of the triggered conditions and the state machine, then has the
 * object group register its own. Both condition classes use the same two names, told apart by the
 * type they are registered for.
 */
#include "framework/state_machine/Operations.h"

#include "engine/core/Messages.h"
#include "framework/frameworks/GameObjectGroup.h"
#include "framework/state_machine/StateMachine.h"
#include "framework/state_machine/conditions/TriggeredCondition.h"
#include "framework/state_machine/conditions/TriggeredMultipleCondition.h"

namespace TarnwickCore::StateMachine {

void RegisterOperations() {
    // Set before the registrations, so a later call returns at once and no name is registered
    // twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    namespace Ops = Engine::Operations;
    using Conditions::TriggeredCondition;
    using Conditions::TriggeredMultipleCondition;
    Ops::Register<TriggeredCondition>("Trigger", &TriggeredCondition::Trigger);
    Ops::Register<TriggeredCondition>("Detrigger", &TriggeredCondition::Detrigger);
    Ops::Register<TriggeredMultipleCondition>("Trigger", &TriggeredMultipleCondition::Trigger);
    Ops::Register<TriggeredMultipleCondition>("Detrigger", &TriggeredMultipleCondition::Detrigger);
    // Begin is overloaded; the lambda picks the form that starts from the initial state.
    Ops::Register<StateMachine>("Begin", Engine::ArgumentKind::None, [](StateMachine& m, const Engine::Argument&) { m.Begin(); });
    Ops::Register<StateMachine>("ShutDown", &StateMachine::ShutDown);
    Ops::Register<StateMachine>("Initialize", Engine::ArgumentKind::None,
                                [](StateMachine& m, const Engine::Argument&) { m.Initialize(); });
    Ops::Register<StateMachine>("SetState", Engine::ArgumentKind::Int, [](StateMachine& m, const Engine::Argument& a) {
        // An argument that holds no int becomes NO_STATE, which SetState looks up like an ordinary
        // id.
        m.SetState(std::holds_alternative<int>(a) ? std::get<int>(a) : StateMachine::NO_STATE);
    });
    Frameworks::GameObjectGroup::RegisterOperations();
}

}  // namespace TarnwickCore::StateMachine
