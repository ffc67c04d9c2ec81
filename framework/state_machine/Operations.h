// The framework operations that scenes bind to buttons and callback lists: triggering
// conditions, running machines and driving exclusive object groups.
#pragma once

namespace TarnwickCore::StateMachine {

// Registers "Trigger" and "Detrigger" on the triggered conditions; "Begin", "ShutDown",
// "Initialize" and "SetState" (with an id) on state machines; and the object group's operations.
// Safe to call more than once.
void RegisterOperations();

}  // namespace TarnwickCore::StateMachine
