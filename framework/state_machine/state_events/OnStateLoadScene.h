// Loads a scene beside the open ones as the state begins and unloads it as the state ends.
// The loaded scene becomes the active one, unless the scene that was active is to stay so.
#pragma once
#include <string>

#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateLoadScene : public AStateEventHandler {
public:
    std::string _SceneName;
    bool _DontChangeActiveScene = false;
    bool _LoadOnBegin = true;
    bool _UnloadOnExit = false;

    const std::string& sceneName() const { return _SceneName; }
    bool loadOnBegin() const { return _LoadOnBegin; }
    bool unloadOnExit() const { return _UnloadOnExit; }

    void OnBegin(State* currentState, State* previousState) override;
    void OnEnd(State* currentState, State* nextState) override;
};

}  // namespace TarnwickCore::StateMachine::StateEvents
