// What the hub's online video scenes (a level's intro and outro, the stage-1 introduction)
// share: the streaming player, the stage and level being played, playing one link with the
// ten-second check, keeping the screen awake while the scene runs, and leaving only once.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/StreamingPlayer.h"

#include <optional>
#include <string>
#include <vector>

namespace Quendle::Container {

class OnlineVideoScene : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Media::StreamingPlayer> player;  // set in the scene
    int stage = 0;
    int level = 0;

    // The end of the video: the player's end report, the ten-second check, or a video that
    // could not be started. Only the scene's first way out has an effect.
    virtual void FinishedPlaying() = 0;

    // A scene left in any other way still lets the screen sleep again.
    void OnDestroy() override;

    // Seconds after the start at which a video that is not playing ends the scene.
    static constexpr double kStartCheckSeconds = 10;

protected:
    // The link at [stage - 1][level - 1], or none outside the table.
    static std::optional<std::string> LinkAt(const std::vector<std::vector<std::string>>& table, int stage, int level);
    // Plays the link. Without a link, or when the player does not start, FinishedPlaying at
    // once; when the video is not playing ten seconds later, FinishedPlaying then.
    Engine::Routine PlayLink(std::optional<std::string> link);

    void KeepScreenAwake();
    // The first call lets the screen sleep again (the device's own setting) and returns true;
    // later calls return false, so the skip button, the end report and the ten-second check
    // never open two scenes.
    bool Leave();
    static void Open(const std::string& scene);
    static void OpenAsync(const std::string& scene);

private:
    bool keptAwake_ = false;
    bool leaving_ = false;
};

}  // namespace Quendle::Container
