// The landscape pictures of the four level maps: for each level the pictures a score switches
// off (the broken or unfinished piece) and on (the repaired or completed one).
#pragma once
#include <string>
#include <vector>

namespace Quendle::Container {

struct LevelPictures {
    std::vector<std::string> off;
    std::vector<std::string> on;
};

// Row per level of the stage (index level - 1); empty for a stage outside 1..4.
const std::vector<LevelPictures>& MapPictureTable(int stage);

}  // namespace Quendle::Container
