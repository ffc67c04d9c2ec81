#include "engine/backend/HeadlessPlayer.h"

#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/net/Http.h"

namespace Engine {

HeadlessPlayer::HeadlessPlayer(PlayerConfig config) : config_(std::move(config)) {
    clock_ = std::make_shared<VirtualClock>(config_.epoch);
    runtime_ = std::make_unique<Runtime>(clock_);
    runtime_->random().Seed(config_.seed);
    auto& store = Assets::Store::Instance();
    store.Reset();
    if (!config_.contentRoot.empty()) store.SetContentRoot(config_.contentRoot);
    Runtime* rt = runtime_.get();
    assetSystem_ = runtime_->AddSystem(FramePhase::Completions, [rt] { Assets::Store::Instance().Poll(rt->frameCount()); });
    // HTTP completions arrive in the same phase; no frame waits on the network there.
    runtime_->AddSystem(FramePhase::Completions, [] {
        if (Http::HasDefault()) Http::Poll(0);
    });
}

HeadlessPlayer::~HeadlessPlayer() {
    // The runtime goes first, while the store its asset system polls still holds its content.
    runtime_.reset();
    Assets::Store::Instance().Reset();
}

Scene* HeadlessPlayer::LoadScene(const std::string& nameOrPath, LoadSceneMode mode) {
    return runtime_->LoadSceneNow(nameOrPath, mode);
}

void HeadlessPlayer::RunFrame() {
    // While transfers are in flight the player waits, between two frames, a few milliseconds of
    // real time for loopback I/O, so that virtual time cannot outrun it; what finished is
    // completed in the frame that follows.
    if (Http::HasDefault() && Http::Default().InFlight() > 0) Http::Wait(5);
    if (beforeFrame_) beforeFrame_(config_.frameSeconds);
    clock_->Advance(static_cast<std::int64_t>(std::llround(config_.frameSeconds * 1e9)));
    runtime_->Step(config_.frameSeconds);
}

void HeadlessPlayer::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void HeadlessPlayer::RunFor(double seconds) {
    std::int64_t end = runtime_->unscaledNanoseconds() + static_cast<std::int64_t>(std::llround(seconds * 1e9));
    while (runtime_->unscaledNanoseconds() < end) RunFrame();
}

bool HeadlessPlayer::RunUntil(const std::function<bool()>& predicate, double limitSeconds) {
    std::int64_t end = runtime_->unscaledNanoseconds() + static_cast<std::int64_t>(std::llround(limitSeconds * 1e9));
    for (;;) {
        // Tested before the limit, so a condition met by the last frame still counts, and a limit
        // of zero tests once without running a frame.
        if (predicate()) return true;
        if (runtime_->unscaledNanoseconds() >= end) return false;
        RunFrame();
    }
}

}  // namespace Engine
