/*
 * Switches the question view between picture and sentence and fills in the question's content.
 * Setup must run before SetData, which chooses its branch by the isImage flag set there.
 */
#include "Submodules/QDL_MM/QuestionContainer.h"

#include "Submodules/QDL_MM/PlayQuestionAudio.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quendle::MegaMatch {

void QuestionContainer::Setup(bool picture) {
    isImage = picture;
    if (auto* i = image.Get()) i->gameObject().SetActive(picture);
    if (auto* t = text.Get()) t->gameObject().SetActive(!picture);
}

// The question is taken by value, so it stays valid while the picture loads.
Engine::Routine QuestionContainer::SetData(JSONQuestion question) {
    Engine::Ref<QuestionContainer> self(this);
    auto* tap = playQuestionAudioScript.Get();
    if (!isImage) {
        // Without this a tap could still speak the word of an earlier picture question.
        if (tap) tap->audio.clear();
        if (auto* t = text.Get()) t->SetText(question.question_text);
        co_return;
    }
    Engine::Log::Info("Question picture: " + question.image);
    // Set before the load, so the word can be heard while the picture is still on its way.
    if (tap) tap->audio = question.audio;
    auto load = Engine::Assets::Store::Instance().LoadSprite(question.image);
    co_await Engine::Completion(load);
    if (!self) co_return;
    auto* picture = image.Get();
    if (!picture) co_return;
    if (load->Succeeded()) {
        picture->SetSprite(load->Result());
        co_return;
    }
    // Without its picture the question is still asked: its word is heard on a tap.
    Engine::Log::Warning("Missing picture asset: " + question.image);
    picture->SetSprite(nullptr);
}

}  // namespace Quendle::MegaMatch
