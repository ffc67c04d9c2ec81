// The hub's settings and cross-game state: which back-end the build talks to and the version
// text, the sound lists of the fourteen stage-2 levels, the four Word Builder keyboard
// documents, the stars of the last finished game and which game that was, and the test
// whether every game of the current level has been played. (Each game has an unrelated class
// of the same short name in its own namespace.)
#pragma once
#include "_PROJECT/HubService.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quendle::Container {

class GlobalData final : public HubService<GlobalData> {
public:
    static constexpr const char* kObjectName = "GlobalData";

    // The build's release switch as the program's settings give it. Read as each GlobalData is
    // made, so the version text and the back-end client see it from the first wake on.
    struct BuildSettings {
        bool releaseBuild = true;
    };
    static BuildSettings& Build();
    static void ResetBuild() { Build() = BuildSettings{}; }

    bool ReleaseBuild = Build().releaseBuild;  // true: the live back-end; false: the staging one
    std::string versionNumber = "Version 23.10.08";  // "STAGING " in front when not a release build
    std::string WordBuilderPath;
    std::string SoundsAndSymbolsPath;
    std::string SoundManipulationPath;
    // "level1".."level14" to the sound list of that stage-2 level; filled before the first
    // frame and again at every stage-2 sign-in.
    std::map<std::string, std::vector<std::string>> allSounds;
    int numberOfSoundsInLevel = 0;
    std::vector<std::string> soundsLevel1 = {"sh", "ch", "th", "ng"};
    std::vector<std::string> soundsLevel2 = {"oo", "ai"};
    std::vector<std::string> soundsLevel3 = {"ou", "ow"};
    std::vector<std::string> soundsLevel4 = {"ai", "ay", "a-e"};
    std::vector<std::string> soundsLevel5 = {"ar", "or"};
    std::vector<std::string> soundsLevel6 = {"ee", "ea"};
    std::vector<std::string> soundsLevel7 = {"ll", "le", "y"};
    std::vector<std::string> soundsLevel8 = {"nk"};
    std::vector<std::string> soundsLevel9 = {"i-e", "y", "igh"};
    std::vector<std::string> soundsLevel10 = {"o-e", "oa", "ow"};
    std::vector<std::string> soundsLevel11 = {"u-e", "ue", "ew"};
    std::vector<std::string> soundsLevel12 = {"oioy", "ck"};
    std::vector<std::string> soundsLevel13 = {"irer", "ur"};
    std::vector<std::string> soundsLevel14 = {"allaw"};
    // Word Builder's keyboard documents of stages 1..4 (index stage - 1); four empty slots
    // once loading starts, each filled when its load completes (none for a failed load).
    std::vector<std::shared_ptr<Engine::Assets::TextAsset>> keyboardJsonFiles;
    int WBLevelScore = 0;
    int SnSLevelScore = 0;
    int SMLevelScore = 0;
    int MMLevelScore = 0;
    int HWLevelScore = 0;
    std::string LastPlayedGame;  // "WB", "SnS", "SM", "MM" or "HW"

    // The asset key of the keyboard document of a stage.
    static std::string KeyboardKey(int stage);

    void Awake() override;
    void Start() override;

    void SetAllSounds();
    // 0 unless the user plays stage 2; for levels 1..14 the position of `sound` in the level's
    // list (-1 when it is not listed); 0 for any other level.
    int GetSoundIdx(const std::string& sound) const;
    // Loads the four keyboard documents one after another.
    Engine::Routine LoadKeyboardJson();
    // Whether every game of the user's current level has been played (the played keys of the
    // signed-in user hold 1).
    bool CheckIfGamesPlayed() const;
};

}  // namespace Quendle::Container
