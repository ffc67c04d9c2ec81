// The object-state condition under the name scenes use for objectives: satisfied while the
// target's activity in the hierarchy equals the expected one.
#pragma once
#include "framework/state_machine/conditions/GameObjectStateCondition.h"

namespace TarnwickCore::StateMachine::Conditions {

class ObjectiveCompleteCondition : public ObjectActivityCondition {};

}  // namespace TarnwickCore::StateMachine::Conditions
