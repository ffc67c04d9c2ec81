/*
 * Turns a tap into one coroutine that waits its turn on the speech source, loads the clip by its
 * key and plays it. The flag speaking_ and a Speaking object both last as long as the routine,
 * which ties the dropped taps and the waiting answers to the same span.
 */
#include "Submodules/QDL_MM/PlayQuestionAudio.h"

#include "Submodules/QDL_MM/MainSceneScript.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace Quendle::MegaMatch {

void PlayQuestionAudio::PlayWord() {
    Engine::Log::Info(audio);
    // A tap while the word is still to be heard is that word, not one more after it.
    if (audio.empty() || speaking_) return;
    StartRoutine(SpeakWord(audio));
}

Engine::Routine PlayQuestionAudio::SpeakWord(std::string key) {
    Engine::Ref<PlayQuestionAudio> self(this);
    Engine::Ref<MainSceneScript> controller = mainSceneScript;
    if (!controller) co_return;
    // Clears the flag on each way out of the routine, early returns included; the null test covers
    // a component destroyed during a wait.
    struct UnderWay {
        Engine::Ref<PlayQuestionAudio> me;
        ~UnderWay() {
            if (auto* m = me.Get()) m->speaking_ = false;
        }
    } underWay{self};
    speaking_ = true;
    // The answers wait for the word.
    MainSceneScript::Speaking speaking(*controller);
    if (key.find("MISSING") != std::string::npos) {
        co_await Engine::Seconds(3);
        if (!self || !controller) co_return;
        Engine::Log::Warning("Missing audio asset: " + key);
        co_return;
    }
    co_await WhileZovSpeaks(controller);
    if (!self || !controller) co_return;
    auto load = Engine::Assets::Store::Instance().LoadAudio(key);
    co_await Engine::Completion(load);
    if (!self || !controller) co_return;
    auto* zov = controller->zovAudio();
    if (!load->Succeeded() || !zov) {
        Engine::Log::Warning("Missing audio asset: " + key);
        co_return;
    }
    zov->SetClip(load->Result());
    zov->Play();
    // Play is not waited for, so this wait holds both guards until the clip has ended.
    co_await Engine::Seconds(load->Result()->length);
}

}  // namespace Quendle::MegaMatch
