// The hub's scene registry and the once-per-level video flags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "_PROJECT/GameLaunch.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/tests/SceneFixture.h"
#include "engine/store/Preferences.h"

using namespace Quendle::Container;

namespace {

using SceneTable = HubTest::SceneHub;

TEST_F(SceneTable, EveryHubSceneAndEveryGamesStandInIsRegisteredByNameAndByPath) {
    const std::vector<std::string> expected = {
        "SplashScene", "LoginScene", "StageSelectScene", "LevelIntroScene", "Stage1LevelSelectScene",
        "Stage2LevelSelectScene", "Stage3LevelSelectScene", "Stage4LevelSelectScene", "IntroCutScene",
        "SoundSelectScene", "GameSelectStage1", "GameSelectStage2", "GameSelectStage3", "GameSelectStage4",
        "LoadingAssetScene", "RewardScene", "GameEndScreen", "OutroCutScene", "StickerBookScene", "LogoutScene"};
    // Vectors compare in order, so a scene that is moved, doubled or added fails here as well as
    // one left out.
    EXPECT_EQ(HubSceneNames(), expected);
    for (const auto& name : expected) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Engine::SceneManager::IsRegistered("Assets/_PROJECT/Scenes/" + name));
        EXPECT_TRUE(Engine::SceneManager::IsRegistered(name));
    }
    // Each game's path opens a stand-in until the program links the game's own scenes.
    for (const auto& [game, path] : RunGame::Games()) EXPECT_TRUE(Engine::SceneManager::IsRegistered(path)) << game;
    // The fixture registers each hub scene a second time, with a counting builder, under the same
    // path. Replacing a path's builder that way must not be logged as two scenes sharing a name.
    EXPECT_FALSE(log_.ContainsSubstring("share the name"));
}

TEST_F(SceneTable, TheOnceFlagsAreKeyedByUserStageAndLevelAndCountOnlyWhenNotZero) {
    EXPECT_EQ(PlayedFlagKey(LevelVideo::Intro, "ann", 2, 14), "ann.PlayedS2L14Intro");
    EXPECT_EQ(PlayedFlagKey(LevelVideo::Outro, "tess@school.test", 4, 3), "tess@school.test.PlayedS4L3Outro");
    // The form without a user takes the name from the CurrentUsername preference, which the
    // fixture set to "ann".
    EXPECT_EQ(PlayedFlagKey(LevelVideo::Intro, 1, 5), "ann.PlayedS1L5Intro") << "the signed-in user's";

    auto& preferences = Engine::Store::Preferences::Instance();
    struct Case {
        const char* what;
        std::function<void(const std::string&)> arrange;
        bool set;
    } cases[] = {
        {"missing", [](const std::string&) {}, false},
        {"0", [&](const std::string& k) { preferences.SetInt(k, 0); }, false},
        {"1", [&](const std::string& k) { preferences.SetInt(k, 1); }, true},
        {"any other value", [&](const std::string& k) { preferences.SetInt(k, -3); }, true},
        {"a text", [&](const std::string& k) { preferences.SetString(k, "1"); }, false},
        {"set by the program", [](const std::string& k) { SetPlayedFlag(k); }, true},
    };
    for (const auto& c : cases) {
        const std::string key = PlayedFlagKey(LevelVideo::Outro, 3, 7);
        // Every row works on the same key, ann.PlayedS3L7Outro, so what the row before stored has
        // to go first; the "missing" row depends on it.
        preferences.DeleteKey(key);
        c.arrange(key);
        EXPECT_EQ(IsPlayedFlagSet(key), c.set) << c.what;
    }
    // The rows above used the Outro key of this level, so this Intro key has not been written yet
    // and the 1 can only come from this call.
    SetPlayedFlag("ann.PlayedS3L7Intro");
    EXPECT_EQ(preferences.GetInt("ann.PlayedS3L7Intro"), 1);
    EXPECT_FALSE(preferences.HasKey("ann.PlayedS3L8Intro")) << "one level's flag only";
}

}  // namespace
