// The hub's scene names, the level counts of the four stages, and the once-per-level flags
// that decide whether a level's intro or outro video is shown. Every hub scene is opened in
// single mode: it replaces the scene that is open.
#pragma once
#include <string>
#include <string_view>

namespace Quendle::Container {

namespace Scenes {
inline constexpr const char* kFolder = "Assets/_PROJECT/Scenes/";
inline constexpr const char* Splash = "SplashScene";  // the program's first scene
inline constexpr const char* Login = "LoginScene";
inline constexpr const char* StageSelect = "StageSelectScene";
inline constexpr const char* LevelIntro = "LevelIntroScene";
inline constexpr const char* IntroCut = "IntroCutScene";
inline constexpr const char* OutroCut = "OutroCutScene";
inline constexpr const char* SoundSelect = "SoundSelectScene";
inline constexpr const char* LoadingAsset = "LoadingAssetScene";
inline constexpr const char* Reward = "RewardScene";
inline constexpr const char* GameEnd = "GameEndScreen";
inline constexpr const char* StickerBook = "StickerBookScene";
inline constexpr const char* Logout = "LogoutScene";

// "Assets/_PROJECT/Scenes/{name}", the path a hub scene is registered under.
std::string Path(std::string_view name);
// "Stage{0}LevelSelectScene", the level map of a stage.
std::string LevelSelect(int stage);
// "GameSelectStage{0}", the game menu of a stage.
std::string GameSelect(int stage);
}  // namespace Scenes

// Opens the level map of a stage: stages 1 and 2 without blocking, 3 and 4 at once; nothing
// for another stage.
void OpenLevelMap(int stage);

// Levels of a stage: 11, 14, 20, 23 for stages 1 to 4; 0 for any other stage.
int LevelCount(int stage);

// The once-per-level flags: integer preferences set to 1 when the level's intro or outro video
// is started for a user, never cleared by the program.
enum class LevelVideo { Intro, Outro };

// "{0}.PlayedS{1}L{2}Intro" or "{0}.PlayedS{1}L{2}Outro" (user name, stage, level).
std::string PlayedFlagKey(LevelVideo video, std::string_view username, int stage, int level);
// The same for the signed-in user (the preference "CurrentUsername").
std::string PlayedFlagKey(LevelVideo video, int stage, int level);
// A flag counts as set when its key exists and its integer value is not 0.
bool IsPlayedFlagSet(std::string_view key);
void SetPlayedFlag(std::string_view key);

}  // namespace Quendle::Container
