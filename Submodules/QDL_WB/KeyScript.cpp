/*
 * Turns the pointer events on a keyboard key into a dragged key, a pop-up of spellings or the
 * key's sound. OnPointerDown decides whether the press counts, records where the key stood and
 * requests the template the press may need. instantiateDuplicate then waits for that template and
 * builds the pop-up or the copy that fills the key's place. The drag handlers move the key and put
 * it back, or destroy a dragged vowel key. The handlers share key_info, pos, draggable and
 * expansion, so each depends on what the press has set.
 */
#include "Submodules/QDL_WB/KeyScript.h"

#include <algorithm>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/KeyExtras.h"
#include "Submodules/QDL_WB/LoadVowelLayout.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/ConsonantKeyboardScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quendle::WordBuilder {

namespace Keys {

std::vector<std::string> Info(const std::string& name) { return Engine::Split(name, '_'); }

// A missing or unreadable number gives 0, which KeyScript::Consonant then treats as not a
// consonant.
int Group(const std::vector<std::string>& info) {
    if (info.size() < 2) return 0;
    auto n = Engine::ParseInteger(info[1], 0, 1000000);
    return n ? static_cast<int>(*n) : 0;
}

std::string InactiveKey() { return GlobalData::AssetKey("QDLSprites/Keyboard/inactive.png"); }

SoundBoxSlotScript* ActiveBox() {
    for (auto* box : Engine::FindObjectsOfType<SoundBoxSlotScript>())
        if (box->activeSoundBox) return box;
    return nullptr;
}

// With no active box nothing is reacting, so the answer is yes.
bool MayMove() {
    auto* box = ActiveBox();
    return !box || !box->activeAnimation;
}

std::string LabelOf(const Engine::GameObject& key) {
    auto* label = key.GetComponentInChildren<Engine::Ui::Text>(true);
    return label ? label->text() : std::string();
}

void SetLabels(Engine::GameObject& object, const std::string& text) {
    // Looks at direct children, whereas LabelOf takes the first text found below the object.
    for (auto* child : object.children())
        if (auto* label = child->GetComponent<Engine::Ui::Text>()) label->SetText(text);
}

Engine::GameObject* MakeCopy(const std::string& templateKey, Engine::GameObject& key, Engine::Vector3 pos) {
    auto* canvas = Engine::GameObject::FindWithTag("Canvas");
    auto* copy = Engine::Instantiate(templateKey, canvas, false);
    if (!copy) return nullptr;
    if (auto* image = copy->GetComponent<Engine::Ui::Image>())
        if (auto* own = key.GetComponent<Engine::Ui::Image>()) {
            image->SetSprite(own->sprite());
            image->color = own->color;
        }
    SetLabels(*copy, LabelOf(key));
    copy->transform().SetPosition(pos);
    // The copy takes over the key's name and with it the identity that other code reads by
    // splitting names.
    copy->SetName(key.name());
    copy->transform().sizeDelta = key.transform().sizeDelta;
    auto* parent = key.parent();
    // The copy hangs under the canvas and not under the keyboard, so a keyboard drawn smaller has
    // to pass its scale on here. It is taken when both x and y are below 1: a parent at 0.8 gives
    // a copy at 0.8, one at 1.2 leaves it at 1.
    Engine::Vector3 scale{1, 1, 1};
    if (parent) {
        auto s = parent->transform().localScale();
        if (parent->name().find("Consonant") != std::string::npos) {
            if (s.x < 1 && s.y < 1) scale = s;
        } else {
            // A layout's key: the layout object four levels up carries the scale.
            Engine::GameObject* up = &key;
            // Stops early when the key has fewer ancestors; the parent's own scale is then tried
            // instead.
            for (int i = 0; i < 4 && up; ++i) up = up->parent();
            if (up && up->name().find("Vowel") != std::string::npos) {
                auto us = up->transform().localScale();
                if (us.x < 1 && us.y < 1) scale = us;
            } else if (s.x < 1 && s.y < 1) {
                scale = s;
            }
        }
    }
    copy->transform().SetLocalScale(scale);
    if (auto* prefab = copy->GetComponent<KeyPrefabScript>()) prefab->originalCanvasGroup = key.GetComponent<Engine::Ui::CanvasGroup>();
    return copy;
}

// Goes through the pop-up's own button handler, and does nothing when no pop-up is open.
void CloseExpansion() {
    if (auto* popup = Engine::FindObjectOfType<KeyExpansionScript>()) popup->ExpansionBtnOnClick();
}

}  // namespace Keys

void KeyScript::Start() {
    canvasGroup = GetComponent<Engine::Ui::CanvasGroup>();
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    // A copy taken once: if the driver's list changes later, this key does not see it.
    if (auto* driver = wordImageScript.Get()) activeKeys = driver->activeKeys;
    expansion = false;
    draggable = false;
    key_info = Keys::Info(name());
    if (auto* button = GetComponent<Engine::Ui::Button>())
        button->onClick.AddListener([] {
            // The scoring object is looked up at the click, so the listener holds no pointer to it
            // and a scene without one is no problem.
            if (auto* s = Engine::FindObjectOfType<ScoringScript>()) s->incSymbolsClicked();
        });
}

void KeyScript::SetTakesPresses(bool takes) {
    takesPresses_ = takes;
    // May be called before Start has filled canvasGroup, hence the direct lookup as a second way.
    if (auto* group = canvasGroup ? canvasGroup.Get() : GetComponent<Engine::Ui::CanvasGroup>()) {
        // A key hidden while another of its layout is dragged stays hidden.
        if (group->alpha > 0) group->alpha = takes ? 1.0f : kOffAlpha;
        group->interactable = takes;  // its button counts no press either
    }
}

void KeyScript::OnDisable() {
    // A stopped dip does not reach its own Rest, so the scale is restored here; otherwise the key
    // would come back small.
    dip_.Stop();
    Rest();
}

void KeyScript::Rest() {
    // restScale_ is meaningful just while a dip is under way. Without this check a call at any
    // other time would set a scale the key may no longer have.
    if (!dipped_) return;
    transform().SetLocalScale(restScale_);
    dipped_ = false;
}

Engine::Routine KeyScript::Dip() {
    // A small dip: "felt, but not now".
    transform().SetLocalScale(restScale_ * 0.9f);
    co_await Engine::Seconds(0.12);
    Rest();
}

void KeyScript::OnPointerDown(Engine::PointerEventData&) {
    // Decided once for the whole press. The other handlers test this flag and not takesPresses_,
    // so a key switched on while the finger is down still ignores the rest of that press.
    pressRefused_ = !takesPresses_;
    if (pressRefused_) {
        ++dips_;
        // The running dip has to end and the scale be restored before restScale_ is read.
        // Otherwise a second press within 0.12 seconds would take 0.9 for the resting scale, dip
        // to 0.81 and leave the key at 0.9.
        dip_.Stop();
        Rest();
        restScale_ = transform().localScale();
        dipped_ = true;
        dip_ = StartRoutine(Dip());
        return;
    }
    // The place to return to after a drag, the place of the copy, and the mark by which
    // OnPointerUp tells a tap from a drag.
    pos = transform().position();
    // Read again because an object's name can change after Start.
    key_info = Keys::Info(name());
    Keys::CloseExpansion();
    auto groups = JSONReader::GetGroupAndCharConsonants();
    if (auto* vowels = Engine::FindObjectOfType<loadVowelLayout>(); vowels && !vowels->collapsed &&
                                                                     gameObject().GetComponentInParent<ConsonantKeyboardScript>())
        vowels->CollapseOnDrag(nullptr);
    // Without an active box, draggable keeps the value it had.
    if (Keys::ActiveBox()) draggable = Keys::MayMove();
    const std::string group = key_info.size() >= 2 ? key_info[1] : "";
    auto found = groups.find(group);
    // Vowel columns are not in the consonant groups, so their count is normally 0.
    spellings_ = found != groups.end() ? static_cast<int>(found->second.size()) : 0;
    auto& store = Engine::Assets::Store::Instance();
    // Several spellings open the pop-up at the press already, from a template named by their
    // number, such as "KeyExpansion3" for three. A single spelling just has its template requested
    // here; the copy is made once a drag begins.
    if (spellings_ >= 2 && Consonant()) {
        handle_ = store.LoadTemplate(PrefabKey(Engine::Format("KeyExpansion{0}", spellings_)));
        StartRoutine(instantiateDuplicate());
    } else if (Consonant()) {
        handle_ = store.LoadTemplate(PrefabKey("Key"));
    }
}

// Started by the press for a group with several spellings, and by the beginning of a drag for any
// active consonant key.
Engine::Routine KeyScript::instantiateDuplicate() {
    if (Inactive() || !draggable) {
        // Cleared so that OnDrag and OnEndDrag leave the key where it is.
        draggable = false;
        co_return;
    }
    // Lets the pointer reach what lies under the key. OnEndDrag switches it on again, and so does
    // OnPointerRelease unless a pop-up was opened.
    if (auto* group = canvasGroup.Get()) group->blocksRaycasts = false;
    auto groups = JSONReader::GetGroupAndCharConsonants();
    const std::string g = key_info.size() >= 2 ? key_info[1] : "";
    auto found = groups.find(g);
    // An own hold on the load: another press may replace handle_ while this routine waits.
    auto load = handle_;
    if (!load) co_return;
    if (found != groups.end() && found->second.size() >= 2) {
        // Set before the wait, so that the opening key does not follow the finger while the
        // template is still loading.
        expansion = true;
        // Removes pop-ups and spellings left under the canvas. The loop walks a copy of the child
        // list, so destroying children cannot disturb it.
        if (auto* canvas = Engine::GameObject::FindWithTag("Canvas"))
            for (auto* child : std::vector<Engine::GameObject*>(canvas->children())) {
                if (child->name().find("ExpansionKey") != std::string::npos) {
                    if (auto* opener = Engine::GameObject::Find(child->name()))
                        if (auto* cg = opener->GetComponent<Engine::Ui::CanvasGroup>()) cg->blocksRaycasts = true;
                    Engine::Destroy(child);
                } else if (child->name().find("SubKey") != std::string::npos) {
                    Engine::Destroy(child);
                }
            }
        auto loaded = Engine::Completion(load);
        co_await loaded;
        if (!load->Succeeded()) {
            WarnMissing(load->Key(), "pop-up");
            co_return;
        }
        auto* popup = Keys::MakeCopy(load->Key(), gameObject(), pos);
        if (!popup) co_return;
        key = popup;
        if (auto* script = popup->GetComponent<KeyExpansionScript>()) script->originalCanvasGroup = canvasGroup;
        // Codes start at [2], after kind and group, so code i belongs to spelling i - 2. With both
        // codes of "ExpansionKey_6_c_k" active, the first sub-key gets spelling 0 and the name
        // "SubKey_6_c", the second spelling 1 and "SubKey_6_k".
        std::size_t i = 2;
        const std::string label = Keys::LabelOf(gameObject());
        for (auto* child : popup->children()) {
            // Children that are no sub-keys show the pressed key's own label and do not advance i.
            if (child->name().find("SubKey") == std::string::npos) {
                if (auto* text = child->GetComponentInChildren<Engine::Ui::Text>(true)) text->SetText(label);
                continue;
            }
            const bool active = i < key_info.size() &&
                                std::find(activeKeys.begin(), activeKeys.end(), key_info[i]) != activeKeys.end();
            if (active && i - 2 < found->second.size()) {
                Keys::SetLabels(*child, found->second[i - 2]);
                child->SetName("SubKey_" + g + "_" + key_info[i]);
            } else {
                // Sub-keys with no code left, or with a code that is not active, turn grey. The
                // "inactive" in the name stands where a key code would.
                if (auto* image = child->GetComponent<Engine::Ui::Image>()) image->color = {0.75f, 0.75f, 0.78f, 1};
                child->SetName("SubKey_" + g + "_inactive");
            }
            ++i;
        }
        co_return;
    }
    auto loaded = Engine::Completion(load);
    co_await loaded;
    if (!load->Succeeded()) {
        WarnMissing(load->Key(), "key copy");
        co_return;
    }
    // A drag over before the copy's template came (press, move and release in one frame) has
    // put the key back already: a copy made now would stay on the keyboard for good.
    if (!dragging_) co_return;
    // Made at pos, where the key stood at the press, because the key itself has been moving with
    // the finger meanwhile.
    key = Keys::MakeCopy(load->Key(), gameObject(), pos);
}

void KeyScript::OnBeginDrag(Engine::PointerEventData&) {
    if (pressRefused_) return;
    if (Inactive()) {
        draggable = false;
        return;
    }
    if (Consonant()) {
        // Set before the routine starts, which reads it after its wait to learn whether the drag
        // is still on.
        dragging_ = true;
        StartRoutine(instantiateDuplicate());
    } else {
        if (!draggable) return;
        key = &gameObject();
        // The vowel key moves to the canvas first, so it is no longer a child of the layout when
        // that is collapsed below.
        if (auto* canvas = wordImageScript ? wordImageScript->canvas.Get() : nullptr) gameObject().SetParent(&canvas->gameObject(), true);
        if (auto* group = canvasGroup.Get()) group->blocksRaycasts = false;
    }
    // Must be read before SetAsLastSibling, or OnEndDrag would put the key back in last place
    // instead of its own.
    keyOrder = transform().GetSiblingIndex();
    if (Consonant()) transform().SetAsLastSibling();
    else if (auto* vowels = Engine::FindObjectOfType<loadVowelLayout>()) vowels->CollapseOnDrag(&gameObject());
}

void KeyScript::OnDrag(Engine::PointerEventData& data) {
    if (pressRefused_ || expansion || !draggable) return;
    // Adds the movement since the last event, so the key keeps its offset from the finger instead
    // of jumping to it.
    transform().SetPosition(transform().position() + Engine::Vector3(data.delta));
}

void KeyScript::OnEndDrag(Engine::PointerEventData&) {
    if (pressRefused_) return;
    // Tells a copy routine still waiting for its template to give up.
    dragging_ = false;
    // Comes before the early return, so a key whose drag was refused or that opened a pop-up takes
    // pointer events again, too.
    if (auto* group = canvasGroup.Get()) group->blocksRaycasts = true;
    if (expansion || !draggable) return;
    if (Consonant()) {
        // The real key returns to its order and place, and the copy that stood in for it goes.
        transform().SetSiblingIndex(keyOrder);
        transform().SetPosition(pos);
        if (auto* copy = key.Get()) Engine::Destroy(copy);
    } else {
        // The vowel key itself was dragged: it goes with its layout, made anew at the next tab.
        if (auto* open = Engine::GameObject::FindWithTag("VowelLayout")) Engine::Destroy(open);
        Engine::Destroy(&gameObject());
    }
    key.Reset();
}

void KeyScript::OnPointerRelease(Engine::PointerEventData&) {
    if (pressRefused_) return;
    // With a pop-up open the key's raycasts are left alone here; the pop-up holds a link to this
    // canvas group.
    if (auto* group = canvasGroup.Get(); group && !expansion) group->blocksRaycasts = true;
}

void KeyScript::OnPointerUp(Engine::PointerEventData&) {
    if (pressRefused_) return;
    const auto here = transform().position();
    // The sound is for a tap: the key must stand exactly where the press found it, so the
    // slightest drag silences it. Keys that open a pop-up and inactive keys stay silent as well.
    if (here.x != pos.x || here.y != pos.y || Inactive() || (spellings_ >= 2 && Consonant())) return;
    StartRoutine(playKeySound());
}

Engine::Routine KeyScript::playKeySound() {
    // The key code is the third part of the name; without it there is nothing to look up.
    if (key_info.size() < 3) co_return;
    auto sound = JSONReader::GetKeySound(key_info[2], Consonant() ? "consonant" : "vowel");
    if (auto* driver = wordImageScript.Get()) {
        // A code with no matching key is passed on as nullopt, leaving it to playSound to deal
        // with a missing clip.
        auto call = driver->playSound(sound);
        co_await call;
    }
}

}  // namespace Quendle::WordBuilder
