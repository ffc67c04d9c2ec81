// The levels of the hub's stage maps and the sounds of its stage-2 levels, for the games'
// tests that go over every level of their sample content.
#pragma once
#include <string>
#include <vector>

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"

namespace QuendleTest {

// The hub's sound lists of the stage-2 levels (index level - 1), as its settings hold them.
inline std::vector<std::vector<std::string>> StageTwoSoundLists() {
    Quendle::Container::GlobalData settings;
    return {settings.soundsLevel1,  settings.soundsLevel2,  settings.soundsLevel3,  settings.soundsLevel4,
            settings.soundsLevel5,  settings.soundsLevel6,  settings.soundsLevel7,  settings.soundsLevel8,
            settings.soundsLevel9,  settings.soundsLevel10, settings.soundsLevel11, settings.soundsLevel12,
            settings.soundsLevel13, settings.soundsLevel14};
}

// The levels of a stage's map: 1 to the map's level count.
inline std::vector<int> MapLevels(int stage) {
    std::vector<int> levels;
    for (int level = 1; level <= Quendle::Container::LevelCount(stage); ++level) levels.push_back(level);
    return levels;
}

}  // namespace QuendleTest
