// Sounds and Symbols alone, as its stand-alone program links it: the stage, level and sound
// pickers and the reward screen, played with the pointer on virtual time. The sample content
// is found by the keys the game uses alone, as the program finds it.
#include <gmock/gmock.h>

#include "Submodules/QDL_SnS/MainSceneScript.h"
#include "Submodules/QDL_SnS/scenes/SnSScenes.h"
#include "Submodules/QDL_SnS/standalone/Menus.h"
#include "Submodules/QDL_SnS/tests/StandaloneFixture.h"
#include "engine/ui/Image.h"

using namespace Quendle::SoundsAndSymbols;
using ::testing::ElementsAreArray;
using SoundsAndSymbolsTests::SoundsAndSymbolsAlone;

namespace {

// The main scene's path has no module folder in it when the game runs outside the hub, and only
// scenes the fixture registers can be found.
TEST_F(SoundsAndSymbolsAlone, TheGameRunsAloneWithoutItsModuleFolder) {
    EXPECT_FALSE(GlobalData::inSuperProject());
    EXPECT_EQ(MainScenePath(), "Assets/Scenes/SnSMainScene");
    EXPECT_TRUE(Engine::SceneManager::IsRegistered("Scenes/StageSelectorScene"));
    EXPECT_FALSE(Engine::SceneManager::IsRegistered("LoginScene")) << "none of the hub's scenes";
}

TEST_F(SoundsAndSymbolsAlone, TheStagePickerStartsAtOneStaysWithinTheFourStagesAndOpensTheLevelPicker) {
    // A stage other than 1 in the record shows that the picker does not start from it.
    TheUser().Stage = 3;  // whatever the record holds
    Open("Scenes/StageSelectorScene");
    EXPECT_EQ(Shows("StageText"), "1");
    EXPECT_FALSE(Shown("left"));
    EXPECT_TRUE(Shown("right"));
    // Three presses lead from 1 to 4. The limit of five ends the loop even if the button never
    // disappears, and the checks below then report it.
    for (int i = 0; i < 5 && Shown("right"); ++i) EXPECT_TRUE(Press("right"));
    EXPECT_EQ(Shows("StageText"), "4");
    EXPECT_FALSE(Shown("right")) << "no stage beyond the fourth";
    EXPECT_TRUE(Shown("left"));
    Press("left");
    EXPECT_EQ(Shows("StageText"), "3");

    Engine::LogCapture log;
    Press("stageImage");
    EXPECT_EQ(Active(), "LevelSelectorScene");
    EXPECT_TRUE(log.Contains("Stage 3 selected"));
    EXPECT_EQ(GlobalData::Stage(), 3);
    // Picking a stage leaves the level at 0, meaning none picked yet.
    EXPECT_EQ(GlobalData::Level(), 0);
    EXPECT_EQ(TheUser().Stage, 3) << "the play reads the stage from the user record";
    EXPECT_EQ(TheUser().ActiveStage, 3) << "alone, the stage played is her own";
}

TEST_F(SoundsAndSymbolsAlone, ASmallScreenShowsItsWarningOnceEver) {
    // 1920 x 1080 pixels: 2202.9 pixels across the diagonal.
    struct Case {
        // The diagonal in inches is 2202.9 divided by the dpi: the cases give 5.0 (warned), 5.6
        // (not warned) and, at 160 dpi, about 13.8 (not warned).
        float dpi;
        bool warned;
    } cases[] = {{2202.9f / 5.0f, true}, {2202.9f / 5.6f, false}, {160, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        // The key outlives a scene, so it is removed for each case. Left over from the first case,
        // it would fail the HasKey check of the second.
        Prefs().DeleteKey("warning");
        Engine::Runtime::Current().device().dpi = c.dpi;
        Open("Scenes/StageSelectorScene");
        EXPECT_EQ(Shown("warningDialog"), c.warned);
        EXPECT_EQ(Prefs().HasKey("warning"), c.warned);
        // Without a warning there is no dialog to dismiss, so the rest applies to the first case
        // only.
        if (!c.warned) continue;
        EXPECT_EQ(Prefs().GetString("warning"), "shown");
        EXPECT_TRUE(Press("dismissBtn"));
        EXPECT_EQ(Engine::GameObject::Find("Canvas")->transform().Find("warningDialog"), nullptr);
        // The next start of the picker, on the same screen, says nothing.
        Open("Scenes/StageSelectorScene");
        // The dpi is still the small screen's, so only the stored key can keep the dialog away.
        EXPECT_FALSE(Shown("warningDialog"));
    }
}

// Follows one level through picker, play and back, checking that the choice reaches the play and
// that the picker remembers it.
TEST_F(SoundsAndSymbolsAlone, TheLevelPickerBrowsesTheStagesLevelsAndOpensThePlayOfTheOnePicked) {
    GlobalData::SetStage(1);
    TheUser().Stage = TheUser().ActiveStage = 1;
    // Stage 1 has no chosen sound, so picking a level there must clear this one, as checked once
    // the play runs.
    TheUser().ChosenSound = "sh";  // left from an earlier stage-2 level
    Open("Scenes/LevelSelectorScene");
    EXPECT_EQ(Shows("LevelText"), "1") << "no level played yet";
    EXPECT_FALSE(Shown("left"));
    const int levels = GlobalData::LevelsInStage(1);
    // From level 1 it takes levels - 1 presses to reach the end. The three spare rounds would show
    // a picker that runs past it.
    for (int i = 0; i < levels + 3 && Shown("right"); ++i) Press("right");
    EXPECT_EQ(Shows("LevelText"), std::to_string(levels));
    EXPECT_FALSE(Shown("right"));
    Press("left");
    // The picker stood on the last level and went back one, so with 11 levels the picked one would
    // be 10.
    const int picked = levels - 1;

    Engine::LogCapture log;
    Press("levelImage");
    EXPECT_TRUE(log.Contains(Engine::Format("Level {0} selected", picked)));
    // Two waits are needed: the first until the play's script exists, so that the pointer can be
    // taken, the second until the script has set up its answers.
    ASSERT_TRUE(Player().RunUntil([] { return Engine::FindObjectOfType<MainSceneScript>() != nullptr; }, 5));
    auto* play = Engine::FindObjectOfType<MainSceneScript>();
    ASSERT_TRUE(Player().RunUntil([&] { return play->correctAnswers.has_value(); }, 30)) << "the level is played";
    EXPECT_EQ(play->stage, 1);
    EXPECT_EQ(play->level, picked);
    EXPECT_EQ(TheUser().ChosenSound, "");

    // Back from the play: the picker shows the level played last.
    Player().LoadScene("Scenes/LevelSelectorScene");
    // The scene is loaded through the player here, so frames are run before its text is read.
    Player().RunFrames(2);
    EXPECT_EQ(Shows("LevelText"), std::to_string(picked));
    Press("home");
    EXPECT_EQ(Active(), "StageSelectorScene");
}

TEST_F(SoundsAndSymbolsAlone, AStage2LevelOpensTheSoundPickerWithOneButtonPerSoundOfTheLevelInDocumentOrder) {
    // Searches for the first stage 2 level with two or more sounds, since the test compares two
    // buttons and picks the second. The sample content must hold such a level for the search to
    // end.
    int level = 1;
    while (SoundsOf(2, level).size() < 2) ++level;
    const auto sounds = SoundsOf(2, level);
    Open("Scenes/StageSelectorScene");
    // One step right from stage 1 gives stage 2. The level picker likewise starts at 1, so the
    // loop below presses level - 1 times, and not at all for level 1.
    Press("right");
    Press("stageImage");
    for (int i = 1; i < level; ++i) Press("right");
    Press("levelImage");
    ASSERT_EQ(Active(), "SoundSelectorScene");
    Player().RunFrames(2);

    auto* container = Engine::GameObject::Find("soundContainer");
    ASSERT_NE(container, nullptr);
    // Each button's object is named after its sound and shows it as its label, which is why Press
    // can take the sound itself further down.
    std::vector<std::string> names, labels;
    for (auto* child : container->children()) {
        names.push_back(child->name());
        labels.push_back(Shows(child->name()));
        EXPECT_TRUE(Shown(child->name()));
    }
    EXPECT_THAT(names, ElementsAreArray(sounds));
    EXPECT_THAT(labels, ElementsAreArray(sounds));
    auto* first = container->children()[0];
    auto* second = container->children()[1];
    EXPECT_NE(first->transform().localPosition().x, second->transform().localPosition().x) << "laid out side by side";

    // The second sound is picked, so a picker that simply took the first would be noticed.
    Press(sounds[1]);
    // The choice is kept in two places, the game's global data and the user record, and both must
    // agree.
    EXPECT_EQ(GlobalData::Sound(), sounds[1]);
    EXPECT_EQ(TheUser().ChosenSound, sounds[1]);
    ASSERT_TRUE(Player().RunUntil([] { return Engine::FindObjectOfType<MainSceneScript>() != nullptr; }, 5));
    auto* play = Engine::FindObjectOfType<MainSceneScript>();
    ASSERT_TRUE(Player().RunUntil([&] { return play->correctAnswers.has_value(); }, 30));
    EXPECT_EQ(play->stage, 2);
    EXPECT_EQ(play->level, level);
    EXPECT_EQ(GlobalData::Sound(), sounds[1]) << "the play keeps the sound picked";
}

// Opens the reward screen directly for each case, with the state a played level would leave set by
// hand, and checks where a sticker leads.
TEST_F(SoundsAndSymbolsAlone, TheRewardScreensStickersShowTheStagesPicturesAndLeadOnToTheNextChoice) {
    struct Case {
        int stage, level;
        bool attempted;  // the level's last sound has the attempts key
        const char* scene;
    } cases[] = {
        {3, 20, false, "StageSelectorScene"},  // the stage's last level
        {3, 5, false, "LevelSelectorScene"},
        {1, 11, false, "StageSelectorScene"},
        {2, 3, false, "SoundSelectorScene"},  // the key is written nowhere: back to the sounds
        {2, 3, true, "LevelSelectorScene"},
        {2, 14, true, "StageSelectorScene"},
        {2, 99, false, "SoundSelectorScene"},  // a level without sounds
    };
    // The case with the attempts key must follow the one without it for stage 2, level 3, because
    // the loop never deletes the key.
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::Format("stage {0}, level {1}", c.stage, c.level));
        GlobalData::SetStage(c.stage);
        GlobalData::SetLevel(c.level);
        TheUser().Stage = c.stage;
        TheUser().CurrentLevel = c.level;
        JSONReader::SetJsonFileQuestions(SoundsAndSymbolsTests::ContentText(
            "Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/questions_stage2.json"));
        // The sounds come from the document just set. Level 99 has no entry there.
        JSONReader::ReadInSoundsInLevel(c.stage, c.level);
        if (c.attempted)
            Prefs().SetInt(Engine::Format("AttemptsForLevel{0}.{1}.{2}", c.stage, c.level, SoundsOf(c.stage, c.level).back()), 1);
        Open("RewardScene");
        // For stage 3 the first sticker's picture is "Stage3/reward_3.2.1.png" within the rewards
        // folder.
        for (int n = 1; n <= 3; ++n) {
            auto* sticker = Engine::GameObject::Find(Engine::Format("reward{0}/Sticker", n));
            ASSERT_NE(sticker, nullptr);
            EXPECT_EQ(sticker->GetComponent<Engine::Ui::Image>()->spriteKey(),
                      Engine::Format("Assets/Addressable_Resources/Sprites/Rewards/Stage{0}/reward_{0}.2.{1}.png", c.stage, n));
        }
        // The sticker pressed varies with the level but stays within 1 to 3: level 20 presses
        // reward3 and level 3 presses reward1.
        EXPECT_TRUE(Press(Engine::Format("reward{0}", 1 + c.level % 3)));
        EXPECT_EQ(Active(), c.scene);
    }
    // The state is still that of the last case, whose stickers lead to the sound picker, so home
    // is seen to go its own way.
    Open("RewardScene");
    Press("home");
    EXPECT_EQ(Active(), "StageSelectorScene");
}

TEST_F(SoundsAndSymbolsAlone, MissingContentGivesAnErrorLineAndAWayBack) {
    // A content folder without the documents.
    Engine::LogCapture log;
    // The folder exists but stays empty, so the content root is valid and it is the documents that
    // cannot be found.
    auto empty = Data() / "no-content";
    std::filesystem::create_directories(empty);
    Engine::Assets::Store::Instance().SetContentRoot(empty);
    Open("Scenes/StageSelectorScene");
    // Three steps lead to stage 4. Stage 2 would open the sound picker instead of going straight
    // to the play.
    for (int i = 0; i < 3; ++i) Press("right");
    Press("stageImage");
    Press("levelImage");
    // The way back is not immediate, so the player runs until the stage picker is active again,
    // and a failure prints the scene it stopped in.
    EXPECT_TRUE(Player().RunUntil([] { return Active() == "StageSelectorScene"; }, 10)) << Active();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load json stage file"));

    // The sound picker of a stage without its questions: no buttons, an error line, home.
    log.Clear();
    // The sound picker is opened directly, so stage and level are set by hand. The content root is
    // still the empty folder.
    GlobalData::SetStage(4);
    TheUser().Stage = 4;
    TheUser().CurrentLevel = 1;
    Open("Scenes/SoundSelectorScene");
    EXPECT_TRUE(Engine::GameObject::Find("soundContainer")->children().empty());
    EXPECT_TRUE(log.ContainsSubstring("questions_stage4.json"));
    Press("home");
    EXPECT_EQ(Active(), "StageSelectorScene");
    EXPECT_TRUE(Sent().empty()) << "alone, nothing goes to a back-end";
}

}  // namespace
