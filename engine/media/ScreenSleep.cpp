/*
 * Overrides one device-wide sleep time-out and later writes back the number found there; since
 * every hold saves and restores that same setting, overlapping holds must be undone in reverse
 * order, the last taken first.
 */
#include "engine/media/ScreenSleep.h"

#include "engine/core/Runtime.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/media/VideoPlayer.h"

namespace Engine::Media {

int KeepScreenAwake() {
    auto& device = Runtime::Current().device();
    int previous = device.sleepTimeout;
    device.sleepTimeout = SleepTimeout::NeverSleep;
    return previous;
}

void RestoreScreenSleep(int previous) { Runtime::Current().device().sleepTimeout = previous; }

void ScreenSleepGuard::Hold() {
    // A second save would record NeverSleep itself, and Release would then leave the screen awake.
    if (held_) return;
    previous_ = KeepScreenAwake();
    held_ = true;
}

void ScreenSleepGuard::Release() {
    if (!held_) return;
    held_ = false;
    RestoreScreenSleep(previous_);
}

void ScreenSleepGuard::ReleaseWhenEnded(VideoPlayer& player) {
    Ref<ScreenSleepGuard> self(this);
    // The listener stays on the player, which may outlive this guard, so it holds a Ref and checks
    // it on each call.
    player.loopPointReached.AddListener([self] {
        if (auto* g = self.Get()) g->Release();
    });
}

void ScreenSleepGuard::ReleaseWhenEnded(StreamingPlayer& player) {
    Ref<ScreenSleepGuard> self(this);
    player.ended.AddListener([self] {
        if (auto* g = self.Get()) g->Release();
    });
}

}  // namespace Engine::Media
