#include "Submodules/QDL_WB/StandInActivities.h"

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Build.h"

namespace Quendle::WordBuilder {

void CountingStandIn::BuildRows() {
    const JsonWord* word = JSONReader::CurrentWord();
    auto* container = Engine::GameObject::Find("ClapBarContainer");
    if (!word || !container) return;
    auto groups = Engine::Split(word->sounding, ',');
    for (std::size_t clap = 0; clap < groups.size(); ++clap) {
        auto* bar = container->transform().Find(Engine::Format("ClapBar_{0}", static_cast<int>(clap + 1)));
        if (!bar) continue;
        const std::string& group = groups[clap];
        const bool split = group.find('3') != std::string::npos;
        const int boxes = static_cast<int>(group.size()) + (split ? 1 : 0);
        auto& row = Engine::Ui::AddRect(bar->gameObject(), Engine::Format("SoundBoxes_{0}(Clone)", boxes),
                                        {.position = {0, -90}, .size = {bar->sizeDelta.x, 80}});
        const int smileEnd = split ? static_cast<int>(group.find('3')) + 3 : -1;  // two after the split sound, from 1
        for (int k = 1; k <= boxes; ++k) {
            std::string name = k == smileEnd ? Engine::Format("SoundBox_{0}_SmileEnd", k) : Engine::Format("SoundBox_{0}", k);
            float x = (static_cast<float>(k) - static_cast<float>(boxes + 1) / 2.0f) * 70.0f;
            auto& box = Engine::Ui::AddImage(row, name, {.rect = {.position = {x, 0}, .size = {60, 60}}, .color = {1, 1, 1, 1}});
            box.gameObject().AddComponent<SoundBoxSlotScript>();
            Engine::Ui::AddText(box.gameObject(), "Text", "", {.rect = {.position = {}, .size = {60, 60}}, .fontSize = 36,
                                                                .alignment = Engine::Ui::TextAlignment::MiddleCenter,
                                                                .raycastTarget = false});
        }
    }
}

void CountingStandIn::Done() {
    auto* driver = Engine::FindObjectOfType<WordImageScript>();
    if (!driver) return;
    driver->phase = 2;
    BuildRows();
    driver->StartCodingSounds();
}

void CodingStandIn::Done() {
    auto* driver = Engine::FindObjectOfType<WordImageScript>();
    auto* bars = Engine::FindObjectOfType<ClapBarContainerScript>();
    if (!driver || !bars) return;
    driver->phase = 3;
    for (auto* box : bars->CountedBoxes()) box->codePlaced = true;
    driver->StartWordBuilding();
}

void SpellingStandIn::PlaceNext() {
    auto* bars = Engine::FindObjectOfType<ClapBarContainerScript>();
    const JsonWord* word = JSONReader::CurrentWord();
    if (!bars || !word) return;
    auto boxes = bars->CountedBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->beenPlaced) continue;
        boxes[i]->beenPlaced = true;
        if (i < word->word_building.size())
            if (auto* label = boxes[i]->gameObject().GetComponentInChildren<Engine::Ui::Text>())
                label->SetText(word->word_building[i]);
        return;
    }
}

}  // namespace Quendle::WordBuilder
