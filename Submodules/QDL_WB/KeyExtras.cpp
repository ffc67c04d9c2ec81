/*
 * Handles drags of a pop-up's spellings and of key copies, and closes the pop-up. A press on a
 * spelling notes its name parts and position and starts loading a template; the drag then moves
 * the spelling itself while a copy made from the template stands at the old place. The end of the
 * drag puts the spelling back, destroys copy and pop-up, and makes the key that opened it respond
 * again. Several events can end one drag, so draggable lets the first do the work.
 */
#include "Submodules/QDL_WB/KeyExtras.h"

#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/KeyScript.h"
#include "Submodules/QDL_WB/LoadVowelLayout.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Bind.h"

namespace Quendle::WordBuilder {

// ---------------------------------------------------------------- a spelling of a pop-up

void SubKeyScript::Start() {
    canvasGroup = GetComponent<Engine::Ui::CanvasGroup>();
    draggable = false;
    if (auto* button = GetComponent<Engine::Ui::Button>())
        button->onClick.AddListener([] {
            if (auto* s = Engine::FindObjectOfType<ScoringScript>()) s->incSymbolsClicked();
        });
}

void SubKeyScript::OnPointerDown(Engine::PointerEventData&) {
    // Split again at each press, because the pop-up names its spellings only after creating them:
    // "SubKey_7_sh" gives "SubKey", "7" and "sh".
    key_info = Keys::Info(name());
    pos = transform().position();
    handle_ = Engine::Assets::Store::Instance().LoadTemplate(PrefabKey("SubKey"));
}

void SubKeyScript::OnPointerUp(Engine::PointerEventData&) {
    const auto here = transform().position();
    // A release away from the press position was a drag, not a tap, and plays nothing.
    if (here.x != pos.x || here.y != pos.y || key_info.size() < 3 || key_info[2] == "inactive") return;
    if (auto* driver = Engine::FindObjectOfType<WordImageScript>())
        driver->StartRoutine(driver->playSound(JSONReader::GetKeySound(key_info[2], "consonant")));
}

void SubKeyScript::OnBeginDrag(Engine::PointerEventData&) { StartRoutine(instantiateSubKey()); }

Engine::Routine SubKeyScript::instantiateSubKey() {
    if (key_info.size() < 3 || key_info[2] == "inactive" || !Keys::MayMove()) co_return;
    // Set before the wait, so the spelling follows the pointer while the template is still
    // loading.
    draggable = true;
    if (auto* group = canvasGroup.Get()) group->blocksRaycasts = false;
    // The local pointer keeps this load alive across the wait even if another press replaces
    // handle_.
    auto load = handle_;
    if (!load) co_return;
    auto loaded = Engine::Completion(load);
    co_await loaded;
    if (!load->Succeeded()) {
        WarnMissing(load->Key(), "key copy");
        co_return;
    }
    key = Keys::MakeCopy(load->Key(), gameObject(), pos);
}

void SubKeyScript::OnDrag(Engine::PointerEventData& data) {
    if (!draggable) return;
    transform().SetPosition(transform().position() + Engine::Vector3(data.delta));
}

void SubKeyScript::EndDrag() {
    if (auto* group = canvasGroup.Get()) group->blocksRaycasts = true;
    if (!draggable) return;
    draggable = false;
    transform().SetPosition(pos);
    if (auto* copy = key.Get()) Engine::Destroy(copy);
    if (auto* popup = gameObject().parent()) {
        // The opener is released before the pop-up goes, since the reference to it lives in the
        // pop-up's script.
        if (auto* script = popup->GetComponent<KeyExpansionScript>())
            if (auto* opener = script->originalCanvasGroup.Get()) opener->blocksRaycasts = true;
        Engine::Destroy(popup);
    }
}

void SubKeyScript::OnEndDrag(Engine::PointerEventData&) { EndDrag(); }
void SubKeyScript::OnPointerRelease(Engine::PointerEventData&) { EndDrag(); }

// ---------------------------------------------------------------- a drag copy

void KeyPrefabScript::Start() { canvasGroup = GetComponent<Engine::Ui::CanvasGroup>(); }

void KeyPrefabScript::OnPointerDown(Engine::PointerEventData&) {
    // Without an active box, draggable keeps the value it had.
    if (Keys::ActiveBox()) {
        draggable = Keys::MayMove();
        if (draggable)
            if (auto* group = canvasGroup.Get()) group->blocksRaycasts = false;
    }
}

void KeyPrefabScript::OnBeginDrag(Engine::PointerEventData&) {
    // Groups above 5 are consonants and leave the vowel layout alone. An unreadable group counts
    // as 0 and passes as well.
    if (!draggable || Keys::Group(Keys::Info(name())) > 5) return;
    if (auto* vowels = Engine::FindObjectOfType<loadVowelLayout>()) vowels->CollapseOnDrag(&gameObject());
}

void KeyPrefabScript::OnDrag(Engine::PointerEventData& data) {
    if (!draggable) return;
    transform().SetPosition(transform().position() + Engine::Vector3(data.delta));
}

void KeyPrefabScript::End() {
    if (!draggable) return;
    // Cleared first: pointer up, drag end and release all lead here, and only one may destroy the
    // copy.
    draggable = false;
    if (auto* group = canvasGroup.Get()) group->blocksRaycasts = true;
    if (auto* original = originalCanvasGroup.Get()) original->blocksRaycasts = true;
    Engine::Destroy(&gameObject());
}

// ---------------------------------------------------------------- the pop-up

void KeyExpansionScript::Start() {
    if (auto* b = btn1.Get()) Engine::Ui::Bind(b->onClick, *this, &KeyExpansionScript::ExpansionBtnOnClick);
}

// Keys::CloseExpansion calls this too, so each way of closing gives the opener its raycasts back.
void KeyExpansionScript::ExpansionBtnOnClick() {
    if (auto* opener = originalCanvasGroup.Get()) opener->blocksRaycasts = true;
    Engine::Destroy(&gameObject());
}

}  // namespace Quendle::WordBuilder
