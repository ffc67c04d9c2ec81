// The other pieces of the consonant keys: a spelling inside an expansion pop-up, a drag copy,
// and the pop-up itself.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Submodules/QDL_WB/KeyScript.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Quendle::WordBuilder {

// The spelling itself follows the pointer and the copy fills its place. It lives inside the pop-up
// and is destroyed with it when a drag ends.
class SubKeyScript final : public Engine::Behaviour, public Keys::PointerHandlers {
public:
    Engine::Ref<Engine::Ui::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::GameObject> key;  // the drag copy
    // Position at the last press: the copy is placed here and the spelling returns here.
    Engine::Vector3 pos{};
    // Name parts: "SubKey", the group, then the key code, or "inactive" for a spelling that can be
    // neither dragged nor heard.
    std::vector<std::string> key_info;
    // True from the start of a permitted drag until EndDrag.
    bool draggable = false;

    void Start() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void OnPointerRelease(Engine::PointerEventData& data) override;

private:
    // Harmless to call twice for one drag.
    void EndDrag();
    Engine::Routine instantiateSubKey();
    // Load started by the press and awaited by the drag; null before the first press.
    std::shared_ptr<Engine::Assets::Load<Engine::Assets::Template>> handle_;
};

// Unlike a SubKeyScript it has no place to return to: its drag ends with its own destruction.
class KeyPrefabScript final : public Engine::Behaviour, public Keys::PointerHandlers {
public:
    Engine::Ref<Engine::Ui::CanvasGroup> originalCanvasGroup;  // of the key that made the copy
    Engine::Ref<Engine::Ui::CanvasGroup> canvasGroup;
    // Decided at the press, and only while a sound box is active.
    bool draggable = false;

    void Start() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData&) override { End(); }
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData&) override { End(); }
    void OnPointerRelease(Engine::PointerEventData&) override { End(); }

private:
    void End();
};

class KeyExpansionScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> expansionBtn;
    Engine::Ref<Engine::Ui::Button> btn1;
    Engine::Ref<Engine::Ui::CanvasGroup> originalCanvasGroup;  // of the expansion key that opened it

    void Start() override;
    // Public because Keys::CloseExpansion closes the pop-up through it as well.
    void ExpansionBtnOnClick();
};

}  // namespace Quendle::WordBuilder
