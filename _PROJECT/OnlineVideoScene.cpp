/*
 * Runs one streamed video for a scene that is then left through a single exit. A derived class
 * fetches its link with LinkAt and passes it to PlayLink, which calls FinishedPlaying when
 * playback fails to start or has stopped by the check. FinishedPlaying may thus arrive more than
 * once, so the derived class asks Leave first and opens the next scene only on true.
 */
#include "_PROJECT/OnlineVideoScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/media/ScreenSleep.h"

namespace Quendle::Container {

void OnlineVideoScene::OnDestroy() {
    // After Leave the flag is already false, so the screen setting is not restored a second time.
    if (keptAwake_) {
        keptAwake_ = false;
        Engine::Media::RestoreScreenSleep(Engine::Media::SleepTimeout::SystemSetting);
    }
}

std::optional<std::string> OnlineVideoScene::LinkAt(const std::vector<std::vector<std::string>>& table, int stage,
                                                    int level) {
    // Both numbers count from 1: stage 2, level 3 reads table[1][2]. A stage of 0 would pass the
    // size test and then wrap to a huge index, hence the lower bounds.
    if (stage < 1 || level < 1 || static_cast<std::size_t>(stage) > table.size()) return std::nullopt;
    const auto& row = table[static_cast<std::size_t>(stage - 1)];
    if (static_cast<std::size_t>(level) > row.size()) return std::nullopt;
    return row[static_cast<std::size_t>(level - 1)];
}

Engine::Routine OnlineVideoScene::PlayLink(std::optional<std::string> link) {
    auto* streaming = player.Get();
    if (!link) {
        Engine::Log::Warning(Engine::Format("No video link for stage {0}, level {1}", stage, level));
        FinishedPlaying();
        co_return;
    }
    if (!streaming || !streaming->Play(*link)) {
        Engine::Log::Warning("The video could not be started: " +
                             (streaming ? streaming->lastError() : std::string("no player")));
        FinishedPlaying();
        co_return;
    }
    // The player runs on unscaled time, and so does its check.
    co_await Engine::RealSeconds(kStartCheckSeconds);
    // The player is fetched again because it may have gone during the wait. A video that ended
    // sooner also counts as not playing; Leave absorbs that second call.
    if (auto* p = player.Get(); !p || !p->IsPlaying()) FinishedPlaying();
}

void OnlineVideoScene::KeepScreenAwake() {
    Engine::Media::KeepScreenAwake();
    keptAwake_ = true;
}

bool OnlineVideoScene::Leave() {
    if (leaving_) return false;
    leaving_ = true;
    keptAwake_ = false;
    Engine::Media::RestoreScreenSleep(Engine::Media::SleepTimeout::SystemSetting);
    return true;
}

void OnlineVideoScene::Open(const std::string& scene) { Engine::SceneManager::LoadScene(scene); }
void OnlineVideoScene::OpenAsync(const std::string& scene) { Engine::SceneManager::LoadSceneAsync(scene); }

}  // namespace Quendle::Container
