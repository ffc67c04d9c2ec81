/*
 * Prepares one answer slot for a picture or a word and hands its value to the matching part.
 * SetData relies on the kind that Setup records before it waits for the frame to load.
 */
#include "Submodules/QDL_MM/AnswerContainerInner.h"

#include "Submodules/QDL_MM/SceneKeys.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quendle::MegaMatch {

Engine::Routine AnswerContainerInner::Setup(bool picture, int cloud) {
    Engine::Ref<AnswerContainerInner> self(this);
    isImage = picture;
    if (auto* part = image.Get()) part->gameObject().SetActive(picture);
    if (auto* part = text.Get()) part->gameObject().SetActive(!picture);
    const std::string frame = FrameKey(picture, cloud);
    auto load = Engine::Assets::Store::Instance().LoadSprite(frame);
    co_await Engine::Completion(load);
    if (!self) co_return;
    if (!load->Succeeded()) {
        Engine::Log::Warning("Missing picture asset: " + frame);
        co_return;
    }
    // Reached only after a successful load; when the frame is missing, the slot keeps the sprite
    // it had, whereas a missing answer picture is cleared.
    if (auto* own = ownImage.Get()) own->SetSprite(load->Result());
}

void AnswerContainerInner::SetData(const std::string& dataOrPath) {
    if (isImage) {
        if (auto* part = image.Get()) part->StartRoutine(part->SetImage(dataOrPath));
    } else if (auto* part = text.Get()) {
        part->SetText(dataOrPath);
    }
}

}  // namespace Quendle::MegaMatch
