/*
 * Walks the bars' counted boxes in order, marks the first one not yet placed and returns, so each
 * call fills one box; without bars or a word it does nothing.
 */
#include "Submodules/QDL_WB/StandInActivities.h"

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Text.h"

namespace Quendle::WordBuilder {

void SpellingStandIn::PlaceNext() {
    auto* bars = Engine::FindObjectOfType<ClapBarContainerScript>();
    const JsonWord* word = JSONReader::CurrentWord();
    if (!bars || !word) return;
    auto boxes = bars->CountedBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->beenPlaced) continue;
        boxes[i]->beenPlaced = true;
        // A box past the end of word_building still counts as placed; only its label is left
        // alone.
        if (i < word->word_building.size())
            if (auto* label = boxes[i]->gameObject().GetComponentInChildren<Engine::Ui::Text>())
                label->SetText(word->word_building[i]);
        return;
    }
}

}  // namespace Quendle::WordBuilder
