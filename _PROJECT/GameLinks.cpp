/*
 * Keeps one callback per game name, through which a launch passes on its stage and level.
 */
#include "_PROJECT/GameLinks.h"

#include <map>

namespace Quendle::Container::GameLinks {

namespace {
std::map<std::string, StageLevelWriter>& Writers() {
    // Built on first use, so a writer can be set even during static initialisation.
    static std::map<std::string, StageLevelWriter> writers;
    return writers;
}
}  // namespace

void SetStageLevelWriter(const std::string& gameName, StageLevelWriter writer) {
    Writers()[gameName] = std::move(writer);
}

bool WriteStageLevel(const std::string& gameName, int stage, int level) {
    auto found = Writers().find(gameName);
    // An entry may hold an empty function, and calling that would throw.
    if (found == Writers().end() || !found->second) return false;
    found->second(stage, level);
    return true;
}

void Reset() { Writers().clear(); }

}  // namespace Quendle::Container::GameLinks
