/*
 * Builds a level's profile of category counters from its word chain. A constant table ties each
 * category name to the LevelScore member it raises and to a position group.
 * CalcMistakeCodesPerLevel clears the counters, then looks up each category of each word in that
 * table. A new category needs a row here, and its counter must also join the reset list.
 */
#include "Submodules/QDL_SM/LevelScore.h"

#include <string_view>

namespace Quendle::SoundManipulation {

namespace {
enum class Group { None, Beginning, Middle, End };

struct CategoryCounter {
    std::string_view category;
    // A pointer to member names a field without an object, so one constant table serves every
    // record; this->* applies it.
    int LevelScore::*counter;
    Group group;
};

// Each category adds 1 to its own counter and to the counter of its position group.
constexpr CategoryCounter kCategories[] = {
    {"SV_COM", &LevelScore::num_SV_COM, Group::Middle},
    {"SV_RARE", &LevelScore::num_SV_RARE, Group::Middle},
    {"LV_COM_MID", &LevelScore::num_LV_COM_MID, Group::Middle},
    {"LV_COM_ENDW", &LevelScore::num_LV_COM_ENDW, Group::End},
    {"LV_COM_SA", &LevelScore::num_LV_COM_SA, Group::End},
    {"LV_RARE", &LevelScore::num_LV_RARE, Group::Middle},
    {"EV_COM", &LevelScore::num_EV_COM, Group::Middle},
    {"EV_RARE", &LevelScore::num_EV_RARE, Group::Middle},
    {"C_BEG", &LevelScore::num_C_BEG, Group::Beginning},
    {"CC_BEG", &LevelScore::num_CC_BEG, Group::Beginning},
    {"CD_BEG", &LevelScore::num_CD_BEG, Group::Beginning},
    {"C_END", &LevelScore::num_C_END, Group::End},
    {"CC_END", &LevelScore::num_CC_END, Group::End},
    {"CD_END", &LevelScore::num_CD_END, Group::End},
    {"HOM", &LevelScore::num_HOM, Group::None},
    {"EMPTY", &LevelScore::num_EMPTY, Group::None},
};
}  // namespace

void LevelScore::CalcMistakeCodesPerLevel(const std::vector<JsonQuestion>& chain, bool count) {
    // Clearing comes first, so a repeated call does not add to old counts and a call without
    // counting leaves zeros.
    for (int LevelScore::*counter :
         {&LevelScore::num_SV_COM, &LevelScore::num_SV_RARE, &LevelScore::num_LV_COM_MID, &LevelScore::num_LV_COM_ENDW,
          &LevelScore::num_LV_COM_SA, &LevelScore::num_LV_RARE, &LevelScore::num_EV_COM, &LevelScore::num_EV_RARE,
          &LevelScore::num_C_BEG, &LevelScore::num_CC_BEG, &LevelScore::num_CD_BEG, &LevelScore::num_C_END,
          &LevelScore::num_CC_END, &LevelScore::num_CD_END, &LevelScore::num_HOM, &LevelScore::num_BAD_SLOT,
          &LevelScore::num_EMPTY, &LevelScore::num_BEG, &LevelScore::num_MID, &LevelScore::num_END})
        this->*counter = 0;
    if (!count) return;
    for (const auto& question : chain)
        for (const auto& category : question.categories)
            for (const auto& entry : kCategories) {
                // A category without a row counts nowhere. "LV_COM_SA" raises num_LV_COM_SA and
                // num_END; "HOM" raises num_HOM alone.
                if (entry.category != category) continue;
                this->*entry.counter += 1;
                if (entry.group == Group::Beginning) num_BEG += 1;
                if (entry.group == Group::Middle) num_MID += 1;
                if (entry.group == Group::End) num_END += 1;
            }
}

}  // namespace Quendle::SoundManipulation
