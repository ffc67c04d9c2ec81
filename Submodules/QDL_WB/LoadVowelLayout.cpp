/*
 * Opens and closes the vowel layout and keeps the keyboard's position in step with it. A tab press
 * is first checked against the vowel kind the clap bars expect; opening then waits for a template
 * to load, greys its unused keys and ends in VowelTabOnClick, while closing goes there directly.
 * Dragging a vowel key enters through CollapseOnDrag, which passes the key along so that it
 * outlives the closing. The two ways share the collapsed flag, which VowelTabOnClick flips after
 * moving things, so its value on entry decides between opening and closing.
 */
#include "Submodules/QDL_WB/LoadVowelLayout.h"

#include <algorithm>

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/KeyScript.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quendle::WordBuilder {

namespace {
// The objects three levels below the object.
std::vector<Engine::GameObject*> ThreeBelow(Engine::GameObject* top) {
    // Keys sit exactly this deep in a layout; a null top gives an empty list.
    std::vector<Engine::GameObject*> out;
    if (!top) return out;
    for (auto* a : top->children())
        for (auto* b : a->children())
            for (auto* c : b->children()) out.push_back(c);
    return out;
}

const char* KindName(const std::string& kind) {
    if (kind == "long") return "Long";
    if (kind == "extra") return "Extra";
    return "Short";
}
}  // namespace

std::string loadVowelLayout::LayoutName(int stage, const std::string& kind) {
    return Engine::Format("Stage{0}{1}VowelLayout", stage, KindName(kind));
}

// On stage 2 an open "short" tab gives "left-active"; stage 1 has its own picture for that tab.
std::string loadVowelLayout::TabPicture(const std::string& kind, bool open) const {
    std::string place = kind == "long" ? "center" : kind == "extra" ? "right" : (stage == 1 ? "stage1" : "left");
    return GlobalData::AssetKey(Engine::Format("QDLSprites/Keyboard/wordbuilding-tab-vowels-extra-isolated-{0}-{1}.png",
                                               place, open ? "active" : "inactive"));
}

void loadVowelLayout::Start() {
    // The callback may run after this component or the load is gone, so it holds both without
    // owning them and checks each first.
    auto load = Engine::Assets::Store::Instance().LoadSprite(Keys::InactiveKey());
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::Sprite>> weak = load;
    Engine::Ref<loadVowelLayout> self(this);
    load->OnCompleted([weak, self] {
        auto done = weak.lock();
        if (done && done->Succeeded())
            if (auto* s = self.Get()) s->inactiveKey = done->Result();
    });
    scoring = Engine::FindObjectOfType<ScoringScript>();
    if (auto* z = Engine::GameObject::Find("ZovBottomImage")) zovAudio = z->GetComponent<Engine::Media::AudioSource>();
    if (auto* holder = Engine::GameObject::Find("ClapBarContainer")) ClapBarContainer = holder->GetComponent<ClapBarContainerScript>();
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    stage = JSONReader::Stage();
    if (auto* b = shortBtn.Get()) Engine::Ui::Bind(b->onClick, *this, &loadVowelLayout::loadShortLayout);
    // The keyboard is looked up once, so its copy must already exist under this stage's name.
    vowelKeyboard = Engine::GameObject::Find(stage == 1 ? "VowelKeyboard_1(Clone)" : "VowelKeyboard(Clone)");
    if (stage != 1) {
        if (auto* b = longBtn.Get()) Engine::Ui::Bind(b->onClick, *this, &loadVowelLayout::loadLongLayout);
        if (auto* b = extraBtn.Get()) Engine::Ui::Bind(b->onClick, *this, &loadVowelLayout::loadExtraLayout);
    }
    activeKeys = JSONReader::ActiveKeys();
    collapsed = true;
}

Engine::Ui::Button* loadVowelLayout::TabOf(const std::string& kind) const {
    if (kind == "long") return longBtn.Get();
    if (kind == "extra") return extraBtn.Get();
    return shortBtn.Get();
}

void loadVowelLayout::SetTabPicture(const std::string& kind, bool open) {
    auto* tab = TabOf(kind);
    if (!tab) return;
    LoadPictureInto(tab->image(), TabPicture(kind, open), "tab picture");
    if (auto* i = tab->image()) i->color = open ? Engine::Color{1.0f, 0.78f, 0.2f, 1} : Engine::Color{0.3f, 0.55f, 0.9f, 1};
}

void loadVowelLayout::TabPressed(const std::string& kind) {
    // A press during Zov's speech is dropped before it can count a mistake or start another
    // reaction.
    if (auto* channel = zovAudio.Get(); channel && channel->isPlaying()) return;
    auto* bars = ClapBarContainer.Get();
    const std::string expected = bars ? bars->getNextValidVowel() : "not Vowel";
    // Missing clap bars are handled like an expected consonant, but no mistake is counted, as
    // there is no soundsDone to file it under.
    if (expected == "not Vowel") {
        if (auto* s = scoring.Get(); s && bars) s->incNumSpellingMistakes(bars->soundsDone);
        startAnimation("zov_reaction_adding letters_selects vowel or consonant");
        return;
    }
    if (expected != kind) {
        startAnimation("zov_reaction_adding letters_vowels_incorrect tab");
        return;
    }
    // Only the expected kind gets this far, so a second press on the same tab closes the layout.
    if (collapsed) {
        SetTabPicture(kind, true);
        CreateLayout(PrefabKey(LayoutName(stage, kind)));
    } else {
        SetTabPicture(kind, false);
        VowelTabOnClick(0, nullptr);
    }
}

void loadVowelLayout::CreateLayout(const std::string& templateKey) {
    auto load = Engine::Assets::Store::Instance().LoadTemplate(templateKey);
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::Template>> weak = load;
    Engine::Ref<loadVowelLayout> self(this);
    load->OnCompleted([weak, self, templateKey] {
        auto done = weak.lock();
        auto* s = self.Get();
        if (!s) return;
        if (!done || !done->Succeeded()) {
            WarnMissing(templateKey, "vowel layout");
            return;
        }
        auto* canvas = s->wordImageScript && s->wordImageScript->canvas ? &s->wordImageScript->canvas->gameObject()
                                                                        : Engine::GameObject::FindWithTag("Canvas");
        auto* made = Engine::Instantiate(templateKey, canvas, false);
        if (!made) return;
        s->layout = made;
        // toggleActive searches from this tagged object, so it must be set before the call below.
        s->vowelLayout = Engine::GameObject::FindWithTag("VowelLayout");
        s->toggleActive();
        const float parentScale = s->gameObject().parent() ? s->gameObject().parent()->transform().localScale().y : 1.0f;
        // The keyboard moves by the scaled height: a layout 400 high under a parent scaled 0.5
        // moves it by 200.
        const float height = made->transform().sizeDelta.y * parentScale;
        made->transform().SetLocalPosition({0, made->transform().sizeDelta.y * 0.5f, 0});
        ApplyShrink(*made, 9);
        s->VowelTabOnClick(height, nullptr);
    });
}

void loadVowelLayout::toggleActive() {
    for (auto* key : ThreeBelow(vowelLayout.Get())) {
        if (key->name().find("Key_") == std::string::npos) continue;
        auto info = Keys::Info(key->name());
        if (info.size() < 3 || std::find(activeKeys.begin(), activeKeys.end(), info[2]) != activeKeys.end()) continue;
        if (auto* image = key->GetComponent<Engine::Ui::Image>()) {
            const bool large = image->spriteName().find("large") != std::string::npos;
            image->SetSprite(large ? inactiveKeyLarge : inactiveKey);
            image->color = {0.75f, 0.75f, 0.78f, 1};
        }
        if (!key->children().empty())
            if (auto* label = key->children().front()->GetComponent<Engine::Ui::Text>()) label->SetText("");
        // "Key_2_a" becomes "Key_2_inactive": the group survives, and the third part is what
        // VowelTabOnClick and KeyScript test to refuse the key.
        key->SetName("Key_" + info[1] + "_inactive");
    }
}

// A null activeKey means a tab was pressed, otherwise the key is being dragged. The height matters
// only when opening, so closing callers pass 0.
void loadVowelLayout::VowelTabOnClick(float height, Engine::GameObject* activeKey) {
    bool skipCleanUp = false;
    if (activeKey) {
        auto info = Keys::Info(activeKey->name());
        if (info.size() >= 3 && info[2] == "inactive") return;
        auto* parent = activeKey->parent();
        // A key already directly under the canvas no longer depends on the layout, which can go at
        // once. The sweep below is skipped because it could destroy that very key as a loose vowel
        // key.
        if (parent && parent->name().find("Canvas") != std::string::npos) {
            if (auto* open = vowelLayout.Get()) Engine::Destroy(open);
            skipCleanUp = true;
        } else {
            // Only the key being dragged stays visible while its layout goes.
            Engine::GameObject* top = activeKey;
            // Three steps up undo the depth of ThreeBelow and reach the top of the key's own
            // layout.
            for (int i = 0; i < 3 && top; ++i) top = top->parent();
            for (auto* other : ThreeBelow(top))
                if (other->name() != activeKey->name())
                    if (auto* group = other->GetComponent<Engine::Ui::CanvasGroup>()) group->alpha = 0;
        }
    }
    if (!skipCleanUp)
        if (auto* canvas = Engine::GameObject::Find("Main Camera/Canvas/"))
            for (auto* child : std::vector<Engine::GameObject*>(canvas->children())) {
                // Children without a group are left alone.
                auto* group = child->GetComponent<Engine::Ui::CanvasGroup>();
                if (!group) continue;
                group->blocksRaycasts = true;
                auto info = Keys::Info(child->name());
                // "Key_3_x" goes, while "SubKey_7_x" stays for its group. The "Keyboard" test
                // spares "VowelKeyboard_1(Clone)", whose name also contains "Key" and splits into
                // two parts.
                if (info.size() >= 2 && info[0].find("Key") != std::string::npos &&
                    info[0].find("Keyboard") == std::string::npos && Keys::Group(info) <= 5)
                    Engine::Destroy(child);
            }
    const float b = Base();
    auto* keyboard = vowelKeyboard.Get();
    // On stage 2 with height 200, the layout goes to 300 - 100 = 200 and the keyboard drops to 300
    // - 200 = 100.
    if (collapsed) {
        Keys::CloseExpansion();
        // The keyboard is moved last first, so that the layout then ends up after it.
        if (keyboard) keyboard->transform().SetAsLastSibling();
        if (auto* l = layout.Get()) {
            l->transform().SetAsLastSibling();
            l->transform().SetLocalPosition({0, b - height / 2, 0});
        }
        if (keyboard) keyboard->transform().SetLocalPosition({0, b - height, 0});
    } else {
        if (keyboard) keyboard->transform().SetLocalPosition({0, b, 0});
        // With a dragged key the layout is not destroyed here: the key may still be its child and
        // would go with it.
        if (!activeKey)
            if (auto* open = Engine::GameObject::FindWithTag("VowelLayout")) Engine::Destroy(open);
    }
    // Reached by both branches, but not by the early return for an inactive key, which leaves the
    // state unchanged.
    collapsed = !collapsed;
}

void loadVowelLayout::CollapseOnDrag(Engine::GameObject* activeKey) {
    // Repeated calls during a drag do nothing once the layout is closed; without this, the next
    // one would take the opening branch.
    if (collapsed) return;
    if (stage == 1) {
        SetTabPicture("short", false);
    } else if (auto* bars = ClapBarContainer.Get()) {
        const std::string kind = bars->getNextValidVowel();
        // "not Vowel" must be kept out, because TabOf turns an unknown kind into the short tab.
        if (kind == "short" || kind == "long" || kind == "extra") SetTabPicture(kind, false);
    }
    VowelTabOnClick(0, activeKey);
}

void loadVowelLayout::startAnimation(const std::string& path) {
    // The routine runs on the active sound box; with none, no reaction plays.
    if (auto* box = Keys::ActiveBox()) box->StartRoutine(box->playAnimations(path, path));
}

}  // namespace Quendle::WordBuilder
