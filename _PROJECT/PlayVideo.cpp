/*
 * Runs the start-up clip as two routines side by side, one waiting for the player to pause and one
 * looking once for a first frame; both end in the same guarded scene load, while the per-frame
 * update hides the still picture once the player reports playing.
 */
#include "_PROJECT/PlayVideo.h"

#include "_PROJECT/SceneTable.h"
#include "engine/core/Scene.h"

namespace Quendle::Container {

void PlayVideo::Start() {
    splashImageShowing = true;
    StartRoutine(RunVideo());
}

void PlayVideo::Update() {
    auto* video = player.Get();
    if (!video || !video->isPlaying() || !splashImageShowing) return;
    if (auto* image = splashImage.Get()) image->SetEnabled(false);
    splashImageShowing = false;
}

Engine::Routine PlayVideo::RunVideo() {
    if (auto* video = player.Get()) {
        video->SetClip(clip);
        video->Play();
    }
    StartRoutine(CheckVideoProgress());
    co_await Engine::Until([this] {
        auto* video = player.Get();
        return video && video->isPaused();
    });
    OpenLogin();
}

Engine::Routine PlayVideo::CheckVideoProgress() {
    // The player's frames advance on unscaled time, and so does its watchdog.
    co_await Engine::RealSeconds(kWatchdogSeconds);
    auto* video = player.Get();
    // A missing player counts as no frame, so the scene still moves on.
    if (!video || video->frame() <= 0) OpenLogin();
}

void PlayVideo::OpenLogin() {
    if (leaving_) return;
    leaving_ = true;
    Engine::SceneManager::LoadScene(Scenes::Login);
}

}  // namespace Quendle::Container
