// The contracts between a state machine and the parts it is assembled from: the exits of a
// state (branches), what a branch waits for (conditions), what runs as a state begins and ends
// (state events) and what delays a change of state once a branch is chosen (transitions).
#pragma once

namespace TarnwickCore::StateMachine {
class State;
class Branch;
class ConditionSet;
class StateMachine;
}  // namespace TarnwickCore::StateMachine

namespace TarnwickCore::StateMachine::Interfaces {

class IBranch {
public:
    virtual ~IBranch() = default;
    virtual bool isTerminal() const = 0;
    virtual void SetIsTerminal(bool value) = 0;
    virtual int nextStateId() const = 0;
    virtual State* nextState() const = 0;
    virtual void SetNextState(State* value) = 0;
    virtual ConditionSet* conditionSet() const = 0;
};

class ICondition {
public:
    virtual ~ICondition() = default;
    virtual bool isSatisfied() const = 0;
    virtual void OnBegin(State* currentState, State* previousState) = 0;
    virtual void OnEnd(State* currentState, State* nextState) = 0;
    virtual void OnReset() = 0;
    virtual void OnUpdate(State* state) = 0;
};

class IStateEventHandler {
public:
    virtual ~IStateEventHandler() = default;
    virtual Branch* parentBranch() const = 0;
    virtual void SetParentBranch(Branch* value) = 0;
    virtual void OnBegin(State* currentState, State* previousState) = 0;
    virtual void OnEnd(State* currentState, State* nextState) = 0;
};

class ITransition {
public:
    virtual ~ITransition() = default;
    virtual bool isComplete() const = 0;
    virtual void OnBegin(State* currentState) = 0;
    virtual void OnUpdate(State* currentState) = 0;
    virtual void OnEnd(State* currentState) = 0;
};

}  // namespace TarnwickCore::StateMachine::Interfaces
