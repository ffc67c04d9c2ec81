/*
 * Speaks a word on the speech source that the controller also uses for instructions and reactions.
 * The answers go off first, running speech is waited out, and then the clip is loaded and played;
 * the answers come back at the end or on a missing clip.
 */
#include "Submodules/QDL_MM/PlayQuestionAudio.h"

#include "Submodules/QDL_MM/MainSceneScript.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace Quendle::MegaMatch {

void PlayQuestionAudio::PlayWord() {
    Engine::Log::Info(audio);
    if (audio.empty()) return;
    StartRoutine(SpeakWord(audio));
}

// Takes the key by value, so a question change during the waits does not swap the word.
Engine::Routine PlayQuestionAudio::SpeakWord(std::string key) {
    Engine::Ref<PlayQuestionAudio> self(this);
    Engine::Ref<MainSceneScript> controller = mainSceneScript;
    if (!controller) co_return;
    controller->ControlAnswerButtons(false);
    if (key.find("MISSING") != std::string::npos) {
        co_await Engine::Seconds(3);
        if (!self || !controller) co_return;
        Engine::Log::Warning("Missing audio asset: " + key);
        controller->ControlAnswerButtons(true);
        co_return;
    }
    // Waiting first keeps SetClip from replacing a clip that is still playing.
    co_await WhileZovSpeaks(controller);
    if (!self || !controller) co_return;
    auto load = Engine::Assets::Store::Instance().LoadAudio(key);
    co_await Engine::Completion(load);
    if (!self || !controller) co_return;
    auto* zov = controller->zovAudio();
    if (!load->Succeeded() || !zov) {
        Engine::Log::Warning("Missing audio asset: " + key);
        controller->ControlAnswerButtons(true);
        co_return;
    }
    zov->SetClip(load->Result());
    zov->Play();
    co_await Engine::Seconds(load->Result()->length);
    if (!self || !controller) co_return;
    controller->ControlAnswerButtons(true);
}

}  // namespace Quendle::MegaMatch
