#include "_PROJECT/HubSounds.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace Quendle::Container {

void HubSounds::Start() {
    for (auto* button : Engine::FindObjectsOfType<Engine::Ui::Button>(true))
        if (button->gameObject().scene() == gameObject().scene()) button->onClick.AddListener([] { Play(kTap); });
}

void HubSounds::Play(const std::string& key) {
    auto* sounds = Engine::FindObjectOfType<HubSounds>();
    if (!sounds || !sounds->source) return;
    Engine::Ref<Engine::Media::AudioSource> target = sounds->source;
    auto load = Engine::Assets::Store::Instance().LoadAudio(key);
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::AudioClip>> weak = load;
    load->OnCompleted([weak, target] {
        auto done = weak.lock();
        auto* source = target.Get();
        if (!done || !done->Succeeded() || !source || !source->isActiveAndEnabled()) return;
        source->SetClip(done->Result());
        source->Play();
    });
}

void AddHubSounds(Engine::Scene& scene) {
    auto& object = scene.CreateObject("HubSounds");
    auto& source = object.AddComponent<Engine::Media::AudioSource>();
    object.AddComponent<HubSounds>().source = source;
}

}  // namespace Quendle::Container
