/*
 * Turns both state hooks into one informational log line through a shared helper, built from the
 * state that is beginning or ending; the other state handed to the hook is ignored.
 */
#include "framework/state_machine/state_events/OnStateLogOutput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/state_machine/State.h"

namespace TarnwickCore::StateMachine::StateEvents {

namespace {
void Write(State* state, const char* what) {
    // A null state logs nothing.
    if (!state) return;
    Engine::Log::Info(Engine::Format("{0} {1}: {2}", state->TypeName(), state->gameObject().name(), what));
}
}  // namespace

void OnStateLogOutput::OnBegin(State* currentState, State*) { Write(currentState, "OnStateBegin"); }
void OnStateLogOutput::OnEnd(State* currentState, State*) { Write(currentState, "OnStateEnd"); }

}  // namespace TarnwickCore::StateMachine::StateEvents
