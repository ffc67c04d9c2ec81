// Keeping the screen awake while a video plays. The device's sleep time-out is -1 (never sleep)
// or -2 (the system setting); a guard sets never-sleep and puts back the value it found, on
// Release, at the end of a watched player's video, and on every way out of the scene (its
// object disabled or destroyed, the scene unloaded).
#pragma once
#include "engine/core/Behaviour.h"

namespace Engine::Media {

namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class VideoPlayer;
class StreamingPlayer;

class ScreenSleepGuard final : public Behaviour {
public:
    // Saves the current time-out and sets never-sleep; holding again keeps the first saved value.
    void Hold();
    // Puts back the saved time-out; nothing when not held.
    void Release();
    bool held() const { return held_; }
    // Releases when the player reports the end of its video.
    void ReleaseWhenEnded(VideoPlayer& player);
    void ReleaseWhenEnded(StreamingPlayer& player);

    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    bool held_ = false;
    int previous_ = SleepTimeout::SystemSetting;
};

// The same without a component: returns the value to give back to RestoreScreenSleep.
int KeepScreenAwake();
void RestoreScreenSleep(int previous);

}  // namespace Engine::Media
