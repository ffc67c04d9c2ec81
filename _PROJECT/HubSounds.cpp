/*
 * Button clicks and scene cues meet in the static Play, which finds the one persisting HubSounds
 * object, looks up the clip's load by key and plays it now or on completion. AddHubSounds must
 * have run first, otherwise Play returns silently. All sounds share one source, so a later one
 * replaces the clip set before it.
 */
#include "_PROJECT/HubSounds.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"

namespace Quendle::Container {

namespace {
constexpr const char* kObjectName = "HubSounds";
}  // namespace

void HubSounds::Awake() {
    for (const char* key : {kTap, kReveal, kIntoBook}) clips_[key] = Engine::Assets::Store::Instance().LoadAudio(key);
}

void HubSounds::Play(const std::string& key) {
    auto* sounds = Engine::FindObjectOfType<HubSounds>();
    if (!sounds || !sounds->source) return;
    auto& load = sounds->clips_[key];
    // A key not loaded in Awake is loaded on first use and kept for later calls.
    if (!load) load = Engine::Assets::Store::Instance().LoadAudio(key);
    Engine::Ref<Engine::Media::AudioSource> target = sounds->source;
    auto play = [target](const std::shared_ptr<const Engine::Assets::AudioClip>& clip) {
        // Looked up again because the source may be gone or disabled when a late clip arrives.
        auto* source = target.Get();
        if (!clip || !source || !source->isActiveAndEnabled()) return;
        source->SetClip(clip);
        source->Play();
    };
    if (load->IsDone()) {
        if (load->Succeeded()) play(load->Result());
        return;
    }
    // Held weakly so that the load's own callback does not keep the load alive.
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::AudioClip>> weak = load;
    load->OnCompleted([weak, play] {
        auto done = weak.lock();
        if (done && done->Succeeded()) play(done->Result());
    });
}

void ButtonTaps::Start() {
    // The scene check keeps buttons of other loaded scenes from getting a second listener.
    for (auto* button : Engine::FindObjectsOfType<Engine::Ui::Button>(true))
        if (button->gameObject().scene() == gameObject().scene()) button->onClick.AddListener([] { HubSounds::Play(HubSounds::kTap); });
}

void AddHubSounds(Engine::Scene& scene) {
    scene.CreateObject("ButtonTaps").AddComponent<ButtonTaps>();
    if (Engine::FindObjectOfType<HubSounds>(true)) return;
    auto& object = scene.CreateObject(kObjectName);
    auto& source = object.AddComponent<Engine::Media::AudioSource>();
    object.AddComponent<HubSounds>().source = source;
    Engine::SceneManager::DontDestroyOnLoad(object);
}

}  // namespace Quendle::Container
