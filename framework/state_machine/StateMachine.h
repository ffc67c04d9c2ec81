// A finite-state machine assembled in the scene: the machine collects the State components on
// the objects below it, runs one of them at a time, and steps it in the engine step its
// settings choose. The current state is the only state whose object is active, so what a state
// shows lives on its object. Diagnostics go to the engine log without a class prefix.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "framework/frameworks/ALoggableType.h"
#include "framework/state_machine/Control.h"
#include "framework/state_machine/Event.h"

namespace TarnwickCore::StateMachine {

class State;

class StateMachine : public Frameworks::ALoggableType {
public:
    enum class UpdateCycle : std::int32_t { EveryFrame = 0, FixedStep = 1, LateFrame = 2 };
    static constexpr int NO_STATE = -1;

    // Raised at the end of Initialize, after a run has started, after a run has stopped.
    Event initialized;
    Event started;
    Event stopped;

    // Scene settings.
    int _StateSearchDepth = 1;  // levels below the machine's object searched for states; <= 0 unlimited
    Engine::Ref<State> _InitialState;
    bool _AutoStart = true;
    bool _AutoAssignStateIds = true;
    UpdateCycle _UpdateCycle = UpdateCycle::EveryFrame;

    int currentStateId() const { return currentStateId_; }
    State* currentState() const;
    bool isInitialized() const { return isInitialized_; }
    bool isStarted() const { return isStarted_; }
    // The state that was current when a terminal branch ended the last run; none otherwise.
    State* shutDownState() const { return shutDownState_.Get(); }
    // The text of the fatal error that ended the last run; empty otherwise.
    const std::string& error() const { return error_; }
    int stateSearchDepth() const { return _StateSearchDepth; }
    bool autoAssignStateIds() const { return _AutoAssignStateIds; }
    bool autoStart() const { return _AutoStart; }
    UpdateCycle updateCycle() const { return _UpdateCycle; }

    virtual void SetState(State* newState);
    virtual void SetState(int newStateId);
    // Finds and registers the states; starts a run when _AutoStart. Leaves the machine
    // uninitialised (with an error line) when the scene breaks the layout the machine needs.
    virtual void Initialize();

    void Begin();
    void Begin(State* startState);
    void ShutDown();

    State* GetState(int stateId) const;
    template <typename T>
    T* GetState(int stateId) const {
        return dynamic_cast<T*>(GetState(stateId));
    }
    template <typename T>
    T* GetCurrentState() const {
        return dynamic_cast<T*>(currentState());
    }
    // Registers the state under its id (assigned first when _AutoAssignStateIds) and initialises
    // it. Returns false, with an error line, when another state already holds that id.
    bool AddState(State& state);
    void RemoveState(State& state);

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

protected:
    virtual void UpdateCurrentState();
    void SetFatalError(const std::string& errorText);
    // Calls every subscriber; one that throws is logged and the others are still called.
    static void InvokeEvent(Event& event);

    void SetShutDownState(State* state);
    void SetError(std::string text) { error_ = std::move(text); }

    // The state-change request of the current run.
    std::shared_ptr<Control> control;

private:
    State* initialState() const { return _InitialState.Get(); }
    std::map<int, Engine::Ref<State>>& states() { return _States; }
    bool SearchStates(Engine::GameObject& object, int depth);
    void StepIfRunning(UpdateCycle cycle);
    void FinishStop();

    std::map<int, Engine::Ref<State>> _States;
    int currentStateId_ = NO_STATE;
    bool isInitialized_ = false;
    bool isStarted_ = false;
    bool shuttingDown_ = false;
    // An end step of the current state shut the machine down: the run stops once that state
    // has finished ending.
    bool stopAfterEnd_ = false;
    Engine::Ref<State> shutDownState_;
    std::string error_;
};

}  // namespace TarnwickCore::StateMachine
