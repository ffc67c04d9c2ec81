/*
 * Plays one named state of a shared controller at a time and keeps its elapsed seconds. Each step
 * first lets a pending trigger change the state, then moves the clock and sends the events lying
 * in the stretch just covered. Entering a state restarts the clock and raises the entry count,
 * which the event loop uses to notice that a receiver changed the state.
 */
#include "engine/core/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"

namespace Engine {

// The result points into the states vector, so it lasts only while the controller lives unchanged.
// The first of duplicate names wins.
const AnimatorStateInfo* AnimatorController::FindState(const std::string& stateName) const {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    pendingTriggers_.clear();
    current_.clear();
    time_ = 0;
    if (!controller_ || controller_->states.empty()) return;
    const std::string& first = controller_->defaultState.empty() ? controller_->states.front().name : controller_->defaultState;
    if (controller_->FindState(first)) Enter(first);
}

void Animator::SetTrigger(std::string name) {
    // Repeated requests are all recorded here, while the pending list holds a name once, so one
    // transition uses it up.
    triggerRequests_.push_back(name);
    if (!IsTriggerSet(name)) pendingTriggers_.push_back(std::move(name));
}

void Animator::ResetTrigger(std::string name) {
    pendingTriggers_.erase(std::remove(pendingTriggers_.begin(), pendingTriggers_.end(), name), pendingTriggers_.end());
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) != pendingTriggers_.end();
}

void Animator::Play(std::string stateName) {
    played_.push_back(stateName);
    if (!controller_ || !controller_->FindState(stateName)) {
        Log::Warning("Animator.GotoState: State could not be found");
        return;
    }
    Enter(stateName);
}

double Animator::normalizedTime() const {
    if (!controller_ || current_.empty()) return 0;
    const AnimatorStateInfo* s = controller_->FindState(current_);
    if (!s) return 0;
    if (s->length <= 0) return 1;
    return time_ / s->length;
}

std::string Animator::currentFrame() const {
    const AnimatorStateInfo* s = controller_ && !current_.empty() ? controller_->FindState(current_) : nullptr;
    if (!s || s->frames.empty()) return {};
    const double step = s->framesPerSecond > 0 ? std::floor(time_ * s->framesPerSecond) : 0;
    const auto count = static_cast<double>(s->frames.size());
    // Wraps round the frames: at 6 a second with 3 frames, 0.75 s gives step 4 and index 1.
    return s->frames[static_cast<std::size_t>(std::fmod(std::max(0.0, step), count))];
}

void Animator::Enter(const std::string& stateName) {
    current_ = stateName;
    time_ = 0;
    ++entries_;
}

bool Animator::TakeTriggerTransition() {
    if (!controller_ || pendingTriggers_.empty()) return false;
    // The controller's order decides between several matches, not the order in which triggers were
    // set. One is taken per call; other triggers stay pending.
    for (auto& t : controller_->transitions) {
        if (!t.from.empty() && t.from != current_) continue;
        if (!IsTriggerSet(t.trigger) || !controller_->FindState(t.to)) continue;
        ResetTrigger(t.trigger);
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Update() { Advance(Runtime::Current().deltaTime()); }

void Animator::Advance(double seconds) {
    if (!controller_) return;
    // Comes before the clock moves, so a newly entered state receives this whole step from 0.
    TakeTriggerTransition();
    if (current_.empty()) return;
    const double from = time_;
    time_ += std::max(0.0, seconds * static_cast<double>(speed));
    SendEvents(from, time_);
}

void Animator::SendEvents(double from, double to) {
    const AnimatorStateInfo* state = controller_ ? controller_->FindState(current_) : nullptr;
    if (!state || state->events.empty()) return;
    // A receiver may play another state or swap the controller: the rest belong to a state no
    // longer playing. Holding the controller keeps the state's events alive through a swap.
    const auto controller = controller_;
    const std::string playing = current_;
    // The count catches a replay of the same state, which the name alone would miss.
    const int entry = entries_;
    const auto& events = state->events;
    const bool loops = state->loop && state->length > 0;
    for (const auto& event : events) {
        double at = event.time;
        // Jumps to the first pass not before the step: length 2, event at 0.5, step 3.9 to 4.6
        // gives 4.5.
        if (loops && at < from) at += state->length * std::ceil((from - at) / state->length);
        for (; at < to; at += state->length) {
            // The start counts and the end does not, so an event on the boundary of two steps
            // fires once.
            if (at >= from) SendMessage(gameObject(), event.function, {}, SendMessageOptions::DontRequireReceiver);
            if (!loops || current_ != playing || entries_ != entry) break;
        }
        if (current_ != playing || entries_ != entry) return;
    }
}

}  // namespace Engine
