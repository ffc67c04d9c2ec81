/*
 * Turns stage and level numbers into scene names and preference keys, opens a stage's level map,
 * and reads and sets the played flags. A caller first builds a key with PlayedFlagKey and then
 * hands it to IsPlayedFlagSet or SetPlayedFlag, so both must be given the same user, stage and
 * level.
 */
#include "_PROJECT/SceneTable.h"

#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"

namespace Quendle::Container {

std::string Scenes::Path(std::string_view name) { return std::string(kFolder) + std::string(name); }
std::string Scenes::LevelSelect(int stage) { return Engine::Format("Stage{0}LevelSelectScene", stage); }
std::string Scenes::GameSelect(int stage) { return Engine::Format("GameSelectStage{0}", stage); }

void OpenLevelMap(int stage) {
    switch (stage) {
        case 1:
        case 2: Engine::SceneManager::LoadSceneAsync(Scenes::LevelSelect(stage)); break;
        case 3:
        case 4: Engine::SceneManager::LoadScene(Scenes::LevelSelect(stage)); break;
        default: break;
    }
}

// The 0 doubles as the sign of an unknown stage: StageSelectScript::OnStageSelect stops on it.
int LevelCount(int stage) {
    switch (stage) {
        case 1: return 11;
        case 2: return 14;
        case 3: return 20;
        case 4: return 23;
        default: return 0;
    }
}

// User "ann", stage 2, level 5 gives "ann.PlayedS2L5Intro"; the leading name keeps users' flags
// apart.
std::string PlayedFlagKey(LevelVideo video, std::string_view username, int stage, int level) {
    return Engine::Format(video == LevelVideo::Intro ? "{0}.PlayedS{1}L{2}Intro" : "{0}.PlayedS{1}L{2}Outro", username,
                          stage, level);
}

std::string PlayedFlagKey(LevelVideo video, int stage, int level) {
    return PlayedFlagKey(video, Engine::Store::Preferences::Instance().GetString("CurrentUsername"), stage, level);
}

bool IsPlayedFlagSet(std::string_view key) {
    const auto& preferences = Engine::Store::Preferences::Instance();
    return preferences.HasKey(key) && preferences.GetInt(key) != 0;
}

void SetPlayedFlag(std::string_view key) { Engine::Store::Preferences::Instance().SetInt(key, 1); }

}  // namespace Quendle::Container
