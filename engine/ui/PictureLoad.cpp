#include "engine/ui/PictureLoad.h"

#include <memory>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace Engine::Ui {

void LoadPictureInto(Ref<GameObject> target, const std::string& key, std::function<void()> then) {
    auto load = Assets::Store::Instance().LoadSprite(key);
    // The load keeps its callbacks: they hold it weakly, or it would keep itself alive.
    std::weak_ptr<Assets::Load<Assets::Sprite>> weak = load;
    load->OnCompleted([target, weak, then] {
        auto picture = weak.lock();
        if (!picture) return;
        if (!picture->Succeeded()) Log::Warning(picture->Error());
        else if (auto* o = target.Get())
            if (auto* image = o->GetComponent<Image>()) image->SetSprite(picture->Result());
        if (then) then();
    });
}

}  // namespace Engine::Ui
