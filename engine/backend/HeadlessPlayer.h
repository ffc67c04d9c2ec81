// The headless player: runs the engine's frames on virtual time, with no window. Every scene
// test drives one; the program runs one with --headless.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

namespace Engine {

struct PlayerConfig {
    double frameSeconds = 1.0 / 60.0;
    std::string contentRoot;  // empty: leave the asset store's root as it is
    DateTime epoch = DateTime::FromUtc(2026, 12, 26, 9, 0, 0);
    std::uint32_t seed = 12345;
};

class HeadlessPlayer {
public:
    explicit HeadlessPlayer(PlayerConfig config = {});
    ~HeadlessPlayer();
    HeadlessPlayer(const HeadlessPlayer&) = delete;
    HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

    Runtime& runtime() { return *runtime_; }
    VirtualClock& clock() { return *clock_; }

    // Loads a scene at once (between frames) and returns it; none when the scene is unknown.
    Scene* LoadScene(const std::string& nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    void RunFrame();
    void RunFrames(int count);
    // Runs whole frames until at least this much virtual time has passed.
    void RunFor(double seconds);
    // Runs frames until the predicate holds (tested before each frame) or the virtual time
    // limit passes; returns whether it held.
    bool RunUntil(const std::function<bool()>& predicate, double limitSeconds);
    bool QuitRequested() const { return runtime_->QuitRequested(); }

    // Called before each frame's step with the frame's length (the HTTP layer waits here).
    void SetBeforeFrame(std::function<void(double)> hook) { beforeFrame_ = std::move(hook); }

private:
    PlayerConfig config_;
    std::shared_ptr<VirtualClock> clock_;
    std::unique_ptr<Runtime> runtime_;
    std::function<void(double)> beforeFrame_;
    int assetSystem_ = 0;
};

}  // namespace Engine
