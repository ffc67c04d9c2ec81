/*
 * Holds the hub-wide settings and answers questions about the current level. Start begins loading
 * the keyboard documents and gathers the fourteen sound lists into allSounds, on which the stage-2
 * parts of GetSoundIdx and CheckIfGamesPlayed depend. Both take stage and level from the User at
 * the time of the call, so their answers change with the user's position.
 */
#include "_PROJECT/GlobalData.h"

#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"

#include <algorithm>

namespace Quendle::Container {

namespace {

bool Played(const Engine::Store::Preferences& preferences, const std::string& key) {
    // A missing key and a value other than 1 both count as not played.
    return preferences.HasKey(key) && preferences.GetInt(key) == 1;
}

}  // namespace

GlobalData::BuildSettings& GlobalData::Build() {
    static BuildSettings settings;
    return settings;
}

std::string GlobalData::KeyboardKey(int stage) {
    return Engine::Format("Assets/Submodules/QDL_WB/Resources_moved/keyboard_stage{0}.json", stage);
}

void GlobalData::Awake() {
    if (!ReleaseBuild) versionNumber = "STAGING " + versionNumber;
    RegisterOnWake();
}

void GlobalData::Start() {
    StartRoutine(LoadKeyboardJson());
    SetAllSounds();
}

void GlobalData::SetAllSounds() {
    const std::vector<std::string>* lists[] = {&soundsLevel1,  &soundsLevel2,  &soundsLevel3,  &soundsLevel4,
                                               &soundsLevel5,  &soundsLevel6,  &soundsLevel7,  &soundsLevel8,
                                               &soundsLevel9,  &soundsLevel10, &soundsLevel11, &soundsLevel12,
                                               &soundsLevel13, &soundsLevel14};
    std::map<std::string, std::vector<std::string>> sounds;
    // Level n comes from lists[n - 1], so "level14" is the last entry. A further level needs a new
    // list, a higher limit here and a higher limit in GetSoundIdx.
    for (int level = 1; level <= 14; ++level) sounds.emplace(Engine::Format("level{0}", level), *lists[level - 1]);
    allSounds = std::move(sounds);
}

// Gives the sound's position in the current level's list, so the third sound is 2, or -1 when the
// sound or the list is missing. Outside stage 2 or levels 1 to 14 it gives 0, which callers cannot
// tell from the first sound.
int GlobalData::GetSoundIdx(const std::string& sound) const {
    const User& user = User::Instance();
    if (user.Stage != 2) return 0;
    if (user.CurrentLevel < 1 || user.CurrentLevel > 14) return 0;
    auto list = allSounds.find(Engine::Format("level{0}", user.CurrentLevel));
    if (list == allSounds.end()) return -1;
    auto found = std::find(list->second.begin(), list->second.end(), sound);
    return found == list->second.end() ? -1 : static_cast<int>(found - list->second.begin());
}

Engine::Routine GlobalData::LoadKeyboardJson() {
    // Starts with four null slots, stage 3 using slot 2. The documents load one after another, so
    // a reader may meet a null slot until its stage's turn has passed.
    keyboardJsonFiles.assign(4, nullptr);
    for (int stage = 1; stage <= 4; ++stage) {
        auto load = Engine::Assets::Store::Instance().LoadText(KeyboardKey(stage));
        co_await Engine::Completion(load);
        if (!load->Succeeded()) Engine::Log::Warning("Keyboard document could not be loaded: " + load->Error());
        // The slots are replaced wholesale if loading starts again meanwhile; keep in bounds.
        if (keyboardJsonFiles.size() == 4) keyboardJsonFiles[stage - 1] = load->Result();
    }
}

// Stops at the first key that is not marked as played. On stage 2 each sound of the level needs
// four games, so five sounds mean twenty keys, and an empty list counts as complete.
bool GlobalData::CheckIfGamesPlayed() const {
    const auto& preferences = Engine::Store::Preferences::Instance();
    const User& user = User::Instance();
    const std::string u = preferences.GetString("CurrentUsername");
    const int s = user.Stage;
    const int level = user.CurrentLevel;

    if (s == 2) {
        auto list = allSounds.find(Engine::Format("level{0}", level));
        if (list == allSounds.end()) {
            Engine::Log::Warning(Engine::Format("No stage-2 sound list for level {0}", level));
            return false;
        }
        for (const auto& c : list->second)
            for (const char* game : {"WB", "SnS", "SM", "MM_1"})
                if (!Played(preferences, Engine::Format("{0}.PlayedS{1}L{2}S{3}{4}", u, 2, level, c, game)))
                    return false;
        return true;
    }

    // Only stage 1 asks for handwriting. Level 3 of stage 1 needs five keys, level 5 needs six
    // because the second Mega Match activity joins in, and a level of stage 3 needs five.
    if (s == 1 && !Played(preferences, Engine::Format("{0}.PlayedS{1}L{2}HW", u, 1, level))) return false;
    if (!Played(preferences, Engine::Format("{0}.PlayedS{1}L{2}MM_1", u, s, level))) return false;
    const bool needsSentences = !(s == 1 && level <= 4);
    if (needsSentences && !Played(preferences, Engine::Format("{0}.PlayedS{1}L{2}MM_2", u, s, level))) return false;
    for (const char* game : {"WB", "SnS", "SM"})
        if (!Played(preferences, Engine::Format("{0}.PlayedS{1}L{2}{3}", u, s, level, game))) return false;
    return true;
}

}  // namespace Quendle::Container
