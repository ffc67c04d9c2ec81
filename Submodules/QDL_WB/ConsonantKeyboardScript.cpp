/*
 * Fills the consonant keys once the stage's keyboard text has loaded and been parsed by
 * JSONReader. FillKeyboard then walks the slots and the consonant list side by side, so the order
 * of both decides which key lands where. It relies on consonants, activeKeys and groupCount being
 * set first, and on the keys of a group standing together in the list. filled turns true at the
 * end of the pass.
 */
#include "Submodules/QDL_WB/ConsonantKeyboardScript.h"

#include <algorithm>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/KeyScript.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quendle::WordBuilder {

void ConsonantKeyboardScript::Start() {
    auto load = Engine::Assets::Store::Instance().LoadText(
        GlobalData::AssetKey(Engine::Format("keyboard_stage{0}.json", JSONReader::Stage())));
    // The callback is stored in the load itself, so a strong pointer here would make the load keep
    // itself alive.
    std::weak_ptr<Engine::Assets::Load<Engine::Assets::TextAsset>> weak = load;
    Engine::Ref<ConsonantKeyboardScript> self(this);
    load->OnCompleted([weak, self] {
        auto done = weak.lock();
        auto* keyboard = self.Get();
        if (!done || !done->Succeeded() || !keyboard) return;
        // The text must be handed over before it is read, and read before the consonants and
        // groups are fetched.
        JSONReader::SetJsonFileKeyboard(done->Result()->text);
        JSONReader::ReadInJSONKeyboard();
        keyboard->consonants = JSONReader::Consonants();
        keyboard->wordImageScript = Engine::FindObjectOfType<WordImageScript>();
        if (auto* driver = keyboard->wordImageScript.Get()) keyboard->activeKeys = driver->activeKeys;
        keyboard->groupCount = JSONReader::GetGroupAndCharConsonants();
        keyboard->FillKeyboard();
    });
}

void ConsonantKeyboardScript::FillKeyboard() {
    auto isActive = [&](const std::string& k) { return std::find(activeKeys.begin(), activeKeys.end(), k) != activeKeys.end(); };
    // Kept across all slots, so each holder goes on where the last one stopped.
    std::size_t j = 0;
    for (auto* slot : gameObject().children()) {
        for (auto* holder : slot->children()) {
            auto* label = holder->GetComponent<Engine::Ui::Text>();
            bool placed = false;
            // Passes over consonants until one takes the place. When the list runs out, the
            // remaining slots keep their names and labels.
            while (!placed && j < consonants.size()) {
                const JsonKey& c = consonants[j];
                // A group missing from the map gets an empty list here, making n 0; its inactive
                // keys are then skipped.
                const auto& shown = groupCount[std::to_string(c.group)];
                const std::size_t n = shown.size();
                if (isActive(c.key)) {
                    if (label) label->SetText(c.character);
                    std::string name = Engine::Format("Key_{0}_{1}", c.group, c.key);
                    // The name carries the group and its keys. If group 8 shows c, k and ck and c
                    // is active, the slot becomes "ExpansionKey_8_c_k_ck" and j moves on by 3,
                    // past the whole group.
                    if (n >= 2) {
                        name = "Expansion" + name;
                        for (std::size_t k = 1; k < n && j + k < consonants.size(); ++k) name += "_" + consonants[j + k].key;
                        j += n;
                    } else {
                        ++j;
                    }
                    slot->SetName(name);
                    placed = true;
                } else if (n == 1 && std::find(shown.begin(), shown.end(), c.character) != shown.end()) {
                    if (auto* image = slot->GetComponent<Engine::Ui::Image>()) {
                        image->color = {0.75f, 0.75f, 0.78f, 1};
                        Engine::Ref<Engine::Ui::Image> target(image);
                        auto load = Engine::Assets::Store::Instance().LoadSprite(Keys::InactiveKey());
                        std::weak_ptr<Engine::Assets::Load<Engine::Assets::Sprite>> weak = load;
                        load->OnCompleted([weak, target] {
                            auto done = weak.lock();
                            if (done && done->Succeeded())
                                if (auto* i = target.Get()) i->SetSprite(done->Result());
                        });
                    }
                    // The name holds no key, only the group and the inactive mark.
                    slot->SetName(Engine::Format("Key_{0}_inactive", c.group));
                    ++j;
                    placed = true;
                } else {
                    // An inactive key of a larger group takes no slot, leaving the place to a
                    // later spelling.
                    ++j;
                }
            }
        }
    }
    filled = true;
}

}  // namespace Quendle::WordBuilder
