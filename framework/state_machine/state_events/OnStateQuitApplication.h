// Asks the application to quit as the state begins and/or as it ends.
#pragma once
#include "engine/core/Runtime.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"

namespace TarnwickCore::StateMachine::StateEvents {

class OnStateQuitApplication : public AStateEventHandler {
public:
    bool _RunOnBegin = false;
    bool _RunOnEnd = false;

    bool runOnBegin() const { return _RunOnBegin; }
    bool runOnEnd() const { return _RunOnEnd; }

    void OnBegin(State*, State*) override {
        if (_RunOnBegin) Engine::Application::Quit();
    }
    void OnEnd(State*, State*) override {
        if (_RunOnEnd) Engine::Application::Quit();
    }
};

}  // namespace TarnwickCore::StateMachine::StateEvents
