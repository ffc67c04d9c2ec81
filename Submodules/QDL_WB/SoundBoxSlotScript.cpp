#include "Submodules/QDL_WB/SoundBoxSlotScript.h"

#include <string>

#include "Submodules/QDL_WB/WordImageScript.h"
#include "Submodules/QDL_WB/scenes/SceneLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

namespace Quendle::WordBuilder {

namespace {
bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }
}  // namespace

void SoundBoxSlotScript::Start() {
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    activeAnimation = false;
}

void SoundBoxSlotScript::Update() {
    // The box that takes the next code (coding) or key (spelling) stands out; a box with its own
    // picture keeps it.
    auto* image = GetComponent<Engine::Ui::Image>();
    auto* driver = wordImageScript.Get();
    if (!image || image->HasSprite() || !driver) return;
    const bool next = driver->phase == 3 ? activeSoundCode : driver->phase == 4 && activeSoundBox && !beenPlaced;
    image->color = next ? Look::Sun : Look::Paper;
}

void SoundBoxSlotScript::activateNextBox(bool placingCode) {
    auto* row = gameObject().parent();
    auto* bar = row ? row->parent() : nullptr;
    auto* container = bar ? bar->parent() : nullptr;
    if (!container) return;
    for (auto* b : container->children()) {
        if (!Has(b->name(), "ClapBar")) continue;
        for (auto* r : b->children()) {
            if (!Has(r->name(), "SoundBoxes_")) continue;
            for (auto* box : r->children()) {
                auto* slot = box->GetComponent<SoundBoxSlotScript>();
                if (!slot) continue;
                if (placingCode ? !slot->codePlaced : !slot->beenPlaced) {
                    slot->activeSoundBox = true;
                    return;
                }
            }
        }
    }
}

void SoundBoxSlotScript::toggleKeys(bool) {}

}  // namespace Quendle::WordBuilder
