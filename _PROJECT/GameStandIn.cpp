/*
 * Plays the part of a finished game. RegisterGameStandIns ties a small scene to each path in
 * RunGame::Games(), and the component in that scene records a result as soon as it starts, then
 * opens the next screen. The result goes to GlobalData, to the preferences read by GameSelect and
 * CheckIfGamesPlayed, and through FileManager to the score table. The records are made before the
 * scene changes.
 */
#include "_PROJECT/GameStandIn.h"

#include "_PROJECT/FileManager.h"
#include "_PROJECT/GameLaunch.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Build.h"

namespace Quendle::Container {

void GameStandIn::Start() {
    User& user = User::Instance();
    GlobalData& settings = GlobalData::Instance();
    auto& prefs = Engine::Store::Preferences::Instance();
    const std::string u = prefs.GetString("CurrentUsername");
    const int stage = user.Stage, level = user.CurrentLevel;
    Engine::Log::Info(Engine::Format("Stand-in for the game {0}: the level ends with {1} stars", gameName, kStars));

    // The two differ only for Mega Match: tag is "MM" for both activities, while played is "MM_1"
    // or "MM_2", because CheckIfGamesPlayed looks for each activity separately.
    std::string tag, played;
    Models::GameTypes type = Models::GameTypes::WORD_BUILDER;
    bool endScreenForOthers = true;  // the first three games send a teacher or a visitor to the no-reward screen
    if (gameName == "WordBuilder") {
        tag = played = "WB";
        settings.WBLevelScore = kStars;
    } else if (gameName == "SoundsAndSymbols") {
        tag = played = "SnS";
        type = Models::GameTypes::SOUNDS_AND_SYMBOLS;
        settings.SnSLevelScore = kStars;
    } else if (gameName == "SoundManipulation") {
        tag = played = "SM";
        type = Models::GameTypes::SOUND_MANIPULATION;
        settings.SMLevelScore = kStars;
    } else if (gameName == "MegaMatch") {
        const bool sentences = prefs.GetInt("MegaMatchActivity") == 2;
        tag = "MM";
        played = sentences ? "MM_2" : "MM_1";
        type = sentences ? Models::GameTypes::MEGA_MATCH_2 : Models::GameTypes::MEGA_MATCH_1;
        settings.MMLevelScore = kStars;
        endScreenForOthers = false;
    } else {
        // Takes "HandWriting" and also any name not matched above, so a new game needs its own
        // branch.
        tag = played = "HW";
        type = Models::GameTypes::HAND_WRITING;
        endScreenForOthers = false;
        // Handwriting keeps its stars itself: always a diamond.
        prefs.SetInt(Engine::Format("{0}.StarsS1L{1}HW", u, level), 4);
    }
    settings.LastPlayedGame = tag;
    // Must match the keys built in GlobalData::CheckIfGamesPlayed. For user "u", level 3 and SM,
    // stage 2 with sound "a" gives "u.PlayedS2L3SaSM", and stage 3 gives "u.PlayedS3L3SM".
    const std::string key = type == Models::GameTypes::HAND_WRITING ? Engine::Format("{0}.PlayedS1L{1}HW", u, level)
                            : stage == 2 ? Engine::Format("{0}.PlayedS{1}L{2}S{3}{4}", u, stage, level, user.ChosenSound, played)
                                         : Engine::Format("{0}.PlayedS{1}L{2}{3}", u, stage, level, played);
    prefs.SetInt(key, 1);
    if (auto saved = prefs.Save(); !saved) Engine::Log::Error("The preferences could not be saved: " + saved.Error());

    // Handwriting is left out, as its stars were stored in the preferences above. The other games
    // pass on the table that belongs to the stage, since stage 2 has one of its own.
    if (type != Models::GameTypes::HAND_WRITING) {
        GameScoreTable table = stage == 2 ? GameScoreTable(user.Stage2GameScoreData) : GameScoreTable(user.GameScoreData);
        FileManager::Instance().UpdateGameScoreData(user.Username, GameScoreDto(type, kStars, stage, level, table, ""));
    }
    // A teacher who ends WordBuilder gets the end screen, as does a user playing outside the
    // active stage. After Mega Match or handwriting the same people get the reward scene.
    const bool noReward = endScreenForOthers && (user.UserRole() == "Teacher" || user.Stage != user.ActiveStage);
    Engine::SceneManager::LoadScene(noReward ? Scenes::GameEnd : Scenes::Reward);
}

void BuildGameStandInScene(Engine::Scene& scene, const std::string& gameName) {
    auto& canvas = scene.CreateObject("Canvas");
    Engine::Ui::AddCanvas(canvas);
    Engine::Ui::AddText(canvas, "Title", gameName, {.rect = {.position = {}, .size = {1200, 200}}, .fontSize = 72});
    // Start chooses its branch by gameName, so the name has to be set before Start runs.
    scene.CreateObject("GameStandIn").AddComponent<GameStandIn>().gameName = gameName;
}

void RegisterGameStandIns() {
    for (const auto& [name, path] : RunGame::Games()) {
        // The builder is kept for when the scene is opened, so it holds its own copy of the name.
        const std::string game = name;
        Engine::SceneManager::RegisterScene(path, [game](Engine::Scene& scene) { BuildGameStandInScene(scene, game); });
    }
}

}  // namespace Quendle::Container
