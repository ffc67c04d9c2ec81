/*
 * Plays seeded random gestures on a headless player by queueing pointer input and running the
 * frames that deliver it. Play repeats OneGesture until its time is up or the callback returns
 * false; OneGesture chooses a place, notes it in the story and carries the gesture out. Frames
 * within a gesture go through Frame, which also runs the callback and sets the shared stop flag.
 * All random choices draw from one generator, so adding or reordering a draw changes what a given
 * seed plays. LongestStretch stands apart and only measures sampled times.
 */
#include "engine/ui/Monkey.h"

#include <algorithm>
#include <cstdio>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycast.h"

namespace Engine::Ui {

namespace {
std::string Where(Vector2 at) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", static_cast<double>(at.x), static_cast<double>(at.y));
    return buffer;
}
std::string Seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", s);
    return buffer;
}
}  // namespace

// The generator reads its seed from options_, which works because options_ is declared before rng_
// in the class.
Monkey::Monkey(HeadlessPlayer& player, Options options)
    : player_(player), options_(std::move(options)), rng_(options_.seed) {
    EventSystem::Ensure();
}

double Monkey::Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

void Monkey::Note(std::string line) { story_.push_back(std::move(line)); }

std::string Monkey::Story(int last) const {
    std::string out;
    // With 40 lines and last = 30 the output starts at index 10; zero or a negative count gives an
    // empty string.
    const std::size_t from = story_.size() > static_cast<std::size_t>(std::max(0, last)) ? story_.size() - static_cast<std::size_t>(last) : 0;
    for (std::size_t i = from; i < story_.size(); ++i) out += story_[i] + "\n";
    return out;
}

// Once stop_ is set this runs no frame, so virtual time stands still for the callers.
void Monkey::Frame() {
    if (stop_) return;
    player_.RunFrame();
    if (afterFrame_ && !afterFrame_()) stop_ = true;
}

void Monkey::Rest(double seconds) {
    const double end = player_.runtime().unscaledTime() + seconds;
    while (!stop_ && player_.runtime().unscaledTime() < end) Frame();
}

Vector2 Monkey::RandomPlace() {
    const auto& device = player_.runtime().device();
    // Braced initialisers are evaluated left to right, so x is drawn before y.
    return {static_cast<float>(Uniform(0, device.screenWidth)), static_cast<float>(Uniform(0, device.screenHeight))};
}

bool Monkey::Avoided(Vector2 at) const {
    // Names are looked up on each call, so objects may come and go between gestures; a name not
    // found forbids nothing.
    for (const auto& name : avoid)
        if (GameObject* o = GameObject::Find(name); o && WorldRect(o->transform()).Contains(at)) return true;
    return false;
}

Vector2 Monkey::PickPlace(std::string& what) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const double roll = Uniform(0, 1);
        Vector2 at;
        what.clear();
        if (roll < options_.buttonShare && !options_.buttons.empty()) {
            const auto& name = options_.buttons[std::uniform_int_distribution<std::size_t>(0, options_.buttons.size() - 1)(rng_)];
            GameObject* o = GameObject::Find(name);
            if (!o) continue;
            at = ScreenCenter(*o);
            what = name;
        } else if (roll < options_.buttonShare + options_.spotShare && options_.spots) {
            auto spots = options_.spots();
            if (spots.empty()) continue;
            at = spots[std::uniform_int_distribution<std::size_t>(0, spots.size() - 1)(rng_)];
            what = "spot";
        } else {
            at = RandomPlace();
        }
        if (!Avoided(at)) return at;
    }
    what = "nothing";
    return {-1000, -1000};  // off the screen: a press on nothing
}

void Monkey::Tap(Vector2 at) {
    EventSystem::Ensure().QueuePointerDown(at);
    Frame();
    Rest(Uniform(0.03, 0.2));
    EventSystem::Ensure().QueuePointerUp(at);
    Frame();
}

void Monkey::DoubleTap(Vector2 at) {
    Tap(at);
    Rest(Uniform(0.02, 0.15));
    Tap(at);
}

void Monkey::Hold(Vector2 at, double seconds) {
    EventSystem::Ensure().QueuePointerDown(at);
    Frame();
    Rest(seconds);
    EventSystem::Ensure().QueuePointerUp(at);
    Frame();
}

void Monkey::Drag(Vector2 from, Vector2 to, double seconds) {
    EventSystem::Ensure().QueuePointerDown(from);
    Frame();
    const double start = player_.runtime().unscaledTime();
    for (;;) {
        // The clock starts after the press frame, so the first move is still at the start point; t
        // is capped at 1 so that the last one lands exactly on the end point. A duration of zero
        // or less goes there in a single move, without dividing by it.
        double t = seconds <= 0 ? 1 : std::min(1.0, (player_.runtime().unscaledTime() - start) / seconds);
        EventSystem::Ensure().QueuePointerMove(Vector2::Lerp(from, to, static_cast<float>(t)));
        Frame();
        if (t >= 1) break;
    }
    EventSystem::Ensure().QueuePointerUp(to);
    Frame();
}

// Of ten equally likely kinds, four are taps, two are holds and the other four one each. The note
// is written before the gesture runs, so a failure during it finds it in the story. longestHold
// must be at least 0.2 and longestRest not negative, or the ranges drawn from are invalid.
void Monkey::OneGesture() {
    std::string what;
    Vector2 at = PickPlace(what);
    const std::string target = Where(at) + (what.empty() ? "" : " " + what);
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng_);
    ++gestures_;
    if (kind <= 3) {
        Note("tap at " + target);
        Tap(at);
    } else if (kind == 4) {
        Note("double tap at " + target);
        DoubleTap(at);
    } else if (kind <= 6) {
        double s = Uniform(0.2, options_.longestHold);
        Note("hold " + Seconds(s) + " at " + target);
        Hold(at, s);
    } else if (kind == 7) {
        // A drag that wanders: a finger pressed on one thing and let go somewhere else.
        Vector2 to = RandomPlace();
        double s = Uniform(0.2, 1.0);
        // Only the press place was checked against the avoided objects; the release may land on
        // one.
        Note("drag " + Seconds(s) + " from " + target + " to " + Where(to));
        Drag(at, to, s);
    } else if (kind == 8) {
        // A swipe: quick and long, across the screen.
        Vector2 to = at + Vector2(static_cast<float>(Uniform(-600, 600)), static_cast<float>(Uniform(-400, 400)));
        Note("swipe from " + target + " to " + Where(to));
        Drag(at, to, 0.05);
    } else {
        // Tap, tap, tap: impatient presses on the same place.
        Note("three quick taps at " + target);
        for (int i = 0; i < 3 && !stop_; ++i) Tap(at);
    }
    Rest(Uniform(0, options_.longestRest));
}

void Monkey::Play(double seconds, const std::function<bool()>& afterFrame) {
    afterFrame_ = afterFrame;
    stop_ = false;
    const double end = player_.runtime().unscaledTime() + seconds;
    while (!stop_ && player_.runtime().unscaledTime() < end) OneGesture();
    // A gesture cut short by a stop still delivers what it queued and lifts its finger.
    auto& events = EventSystem::Ensure();
    // Calls the player directly because Frame does nothing after a stop, so the callback does not
    // see these frames. The queue goes first, as it may already hold the release that makes the
    // next step needless.
    if (events.QueuedCount() > 0) player_.RunFrame();
    if (events.isPointerDown()) {
        events.QueuePointerUp(events.pointer().position);
        player_.RunFrame();
    }
    // Dropped so that gestures used alone later do not call a function whose captures may be gone.
    afterFrame_ = {};
}

// Samples true at 1, 2 and 3 and false at 4 give a longest stretch of 2 from time 1: it ends at
// the last true sample. A lone true sample counts as zero, and of equal stretches the earlier is
// kept.
void LongestStretch::Sample(bool holds, double now) {
    if (!holds) {
        holding_ = false;
        return;
    }
    if (!holding_) {
        holding_ = true;
        since_ = now;
    }
    if (now - since_ > longest_) {
        longest_ = now - since_;
        longestFrom_ = since_;
    }
}

}  // namespace Engine::Ui
