// The start-up splash: plays the clip shipped with the program over a still picture, then
// opens the sign-in screen, at the clip's end or, when the clip has not shown a frame five
// seconds after the start, then.
#pragma once
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Image.h"

#include <memory>

namespace Quendle::Container {

class PlayVideo final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Media::VideoPlayer> player;     // set in the scene
    std::shared_ptr<const Engine::Assets::VideoClip> clip;  // the splash clip
    Engine::Ref<Engine::Ui::Image> splashImage;         // shown until the clip plays
    bool splashImageShowing = false;

    // Seconds after the start at which a clip that has shown no frame gives way to sign-in.
    static constexpr double kWatchdogSeconds = 5;

    void Start() override;
    void Update() override;

    // Gives the player the clip, plays it, starts the watchdog beside it, and opens sign-in
    // once the player reports itself paused at the clip's end.
    Engine::Routine RunVideo();
    Engine::Routine CheckVideoProgress();

private:
    // Sign-in opens once, whichever of the clip's end and the watchdog comes first.
    void OpenLogin();
    bool leaving_ = false;
};

}  // namespace Quendle::Container
