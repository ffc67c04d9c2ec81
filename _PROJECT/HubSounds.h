// The hub's own sounds: a tap for every button of the hub's scenes, and the cues the scenes
// play (the reward's reveal, a sticker landing in the book). They play on one persistent audio
// source, so a tap that opens another scene is heard whole; the clips are read once, when the
// first hub scene opens, so a tap sounds in the frame of its click.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"

namespace Quendle::Container {

class HubSounds final : public Engine::Behaviour {
public:
    static constexpr const char* kTap = "Assets/_PROJECT/Audio/button_tap.wav";
    static constexpr const char* kReveal = "Assets/_PROJECT/Audio/reward_reveal.wav";
    static constexpr const char* kIntoBook = "Assets/_PROJECT/Audio/sticker_into_book.wav";

    Engine::Ref<Engine::Media::AudioSource> source;

    // Starts reading the clips.
    void Awake() override;
    // Plays one of the hub's clips on the source, at once when it has been read, else when it
    // arrives; nothing without a hub scene opened.
    static void Play(const std::string& key);

private:
    std::map<std::string, std::shared_ptr<Engine::Assets::Load<Engine::Assets::AudioClip>>> clips_;
};

// In each hub scene: every button the scene was built with taps when clicked.
class ButtonTaps final : public Engine::Behaviour {
public:
    void Start() override;
};

// Gives a hub scene its taps, and the program the persistent "HubSounds" the first time.
void AddHubSounds(Engine::Scene& scene);

}  // namespace Quendle::Container
