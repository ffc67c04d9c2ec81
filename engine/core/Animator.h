// A minimal animator: a controller names states (with a length and whether they loop) and
// trigger transitions between them; the animator plays one state at a time on scaled time.
// A state may carry drawn frames (picture keys): while it plays they follow one another at the
// state's frame rate, round and round, and the window draws the current one in place of the
// picture of the animator's object. Headless, nothing is drawn: the animator records what it
// was asked to do and times the states, so code and tests can ask which state plays, how far it
// has got and which frame is up.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine {

// A named operation a state's clip calls when its play reaches a moment (seconds from the
// state's start): sent to every component of the animator's object (SendMessage, no receiver
// required), once per pass through that moment (each loop of a looping state).
struct AnimationEvent {
    double time = 0;
    std::string function;
};

// One state of a controller: a clip of the given length in seconds, with its events, and the
// pictures it shows, `framesPerSecond` of them a second (none: the object keeps its picture).
struct AnimatorStateInfo {
    std::string name;
    double length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<std::string> frames;
    double framesPerSecond = 6;

    AnimatorStateInfo(std::string name_ = {}, double length_ = 1, bool loop_ = false, std::vector<AnimationEvent> events_ = {},
                      std::vector<std::string> frames_ = {}, double framesPerSecond_ = 6)
        : name(std::move(name_)), length(length_), loop(loop_), events(std::move(events_)), frames(std::move(frames_)),
          framesPerSecond(framesPerSecond_) {}
};

// A transition taken when its trigger is set while its source state plays; an empty source
// means any state.
struct AnimatorTriggerTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

// The controller data: states, transitions, and the state entered when the controller is set
// (the first state when defaultState is empty).
struct AnimatorController {
    std::string name;
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTriggerTransition> transitions;
    std::string defaultState;

    const AnimatorStateInfo* FindState(const std::string& stateName) const;
};

class Animator : public Behaviour {
public:
    // Swapping the controller enters its default state from the start and clears pending triggers;
    // none stops all playback.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    // A set trigger waits until a transition of the playing state consumes it (at the animator's
    // next step) or until it is reset.
    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    bool IsTriggerSet(const std::string& name) const;

    // Plays the named state from its start, at once. An unknown state only warns.
    void Play(std::string stateName);

    // Playback speed multiplier (1 = normal).
    float speed = 1;

    const std::string& currentStateName() const { return current_; }
    bool IsPlaying(const std::string& stateName) const { return !current_.empty() && current_ == stateName; }
    // Seconds played in the current state divided by its length; goes past 1 for a state that
    // has played through (looping states count whole loops). A state of length 0 is at 1 at once.
    double normalizedTime() const;
    // How many times a state has been entered since the animator was created: lets a caller tell
    // that the state it is watching was entered after some moment.
    int stateEntryCount() const { return entries_; }
    // The picture key of the frame the playing state shows now; "" when it has no frames.
    std::string currentFrame() const;

    // What the animator was asked to do, in order (for tests and headless runs).
    const std::vector<std::string>& triggerRequests() const { return triggerRequests_; }
    const std::vector<std::string>& playedStates() const { return played_; }

    // Takes a pending trigger's transition, then advances the playing state by the frame time,
    // sending the animation events the play passes.
    void Update() override;
    // The same step for a given time, for callers that drive an animator themselves.
    void Advance(double seconds);

private:
    void Enter(const std::string& stateName);
    bool TakeTriggerTransition();
    void SendEvents(double from, double to);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::string> pendingTriggers_;
    std::string current_;
    double time_ = 0;
    int entries_ = 0;
    std::vector<std::string> triggerRequests_;
    std::vector<std::string> played_;
};

}  // namespace Engine
