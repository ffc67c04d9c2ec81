// The hub's own sounds, on one audio source of each hub scene: a tap for every button the
// scene was built with, and the cues the scenes play (the reward's reveal, a sticker landing in
// the book). A scene without one plays nothing.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioSource.h"

namespace Quendle::Container {

class HubSounds final : public Engine::Behaviour {
public:
    static constexpr const char* kTap = "Assets/_PROJECT/Audio/button_tap.wav";
    static constexpr const char* kReveal = "Assets/_PROJECT/Audio/reward_reveal.wav";
    static constexpr const char* kIntoBook = "Assets/_PROJECT/Audio/sticker_into_book.wav";

    // Every button of the scene (active or not) taps when it is clicked.
    void Start() override;
    // Plays one of the hub's clips on the current scene's source, once it has loaded.
    static void Play(const std::string& key);

    Engine::Ref<Engine::Media::AudioSource> source;
};

// Gives a hub scene its sounds: an object "HubSounds" with the source and the component.
void AddHubSounds(Engine::Scene& scene);

}  // namespace Quendle::Container
