// A restless child at the screen, for play-scene tests on a headless player: seeded random
// gestures (taps, double taps, holds, drags, swipes, long presses that never lift in time) at
// random places, at named buttons and at spots the test names (bubbles, answers, keys), with
// random pauses between them, for a bounded stretch of virtual time. Every press goes through
// the event system's hit test, so it reaches only what a finger would.
//
//   Engine::Ui::Monkey monkey(player, {.seed = 7, .buttons = {"HomeButton", "PauseButton"},
//                                      .spots = [] { return BubbleCentres(); }});
//   monkey.avoid = {"HomeButton"};            // named buttons it must not press (leaving the scene)
//   monkey.Play(60, [&] { watch.Sample(AnswersOff(), player.runtime().unscaledTime()); return true; });
//   ... then the test plays the level to its end by its scripted answers;
//   on failure: << monkey.Story()   (the last gestures, in order)
//
// The monkey always lifts its finger before Play returns, so the test's own presses start clean.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class HeadlessPlayer;
}

namespace Engine::Ui {

class Monkey {
public:
    struct Options {
        std::uint32_t seed = 1;
        // Objects pressed at their centre now and then, found by name or path while active.
        std::vector<std::string> buttons{};
        // Places of interest right now (screen pixels), asked for before each gesture.
        std::function<std::vector<Vector2>()> spots{};
        // Shares of the gestures aimed at a named button and at a spot (when any); the rest
        // land anywhere on the screen.
        double buttonShare = 0.25;
        double spotShare = 0.45;
        // The longest hold and the longest rest between gestures, in seconds.
        double longestHold = 2.5;
        double longestRest = 1.2;
    };

    Monkey(HeadlessPlayer& player, Options options);

    // Named objects whose rectangles the monkey never presses in (a button that leaves the
    // scene, say).
    std::vector<std::string> avoid;

    // Gestures for `seconds` of unscaled virtual time. `afterFrame` runs after every frame the
    // monkey runs (checks, watches); when it returns false the monkey stops early.
    void Play(double seconds, const std::function<bool()>& afterFrame = {});

    // One random gesture (and the rest after it); the gestures below are also usable alone.
    void OneGesture();
    void Tap(Vector2 at);
    void DoubleTap(Vector2 at);
    void Hold(Vector2 at, double seconds);
    // Down at `from`, moves over `seconds` to `to`, up at `to`.
    void Drag(Vector2 from, Vector2 to, double seconds);

    int gestures() const { return gestures_; }
    // The gestures done, one line each ("hold 0.62 s at (812, 433) PauseButton"), the last
    // `last` of them; for failure messages.
    std::string Story(int last = 30) const;

private:
    void Frame();
    void Rest(double seconds);
    Vector2 RandomPlace();
    bool Avoided(Vector2 at) const;
    Vector2 PickPlace(std::string& what);
    double Uniform(double lo, double hi);
    void Note(std::string line);

    HeadlessPlayer& player_;
    Options options_;
    std::mt19937 rng_;
    std::function<bool()> afterFrame_;
    bool stop_ = false;
    int gestures_ = 0;
    std::vector<std::string> story_;
};

// The longest unbroken stretch of time a condition held, sampled once a frame: for checks such
// as "the answers are never off for more than a few seconds while nothing speaks".
class LongestStretch {
public:
    void Sample(bool holds, double now);
    double longest() const { return longest_; }
    // When the longest stretch began (virtual seconds), for failure messages.
    double longestFrom() const { return longestFrom_; }

private:
    bool holding_ = false;
    double since_ = 0;
    double longest_ = 0;
    double longestFrom_ = 0;
};

}  // namespace Engine::Ui
