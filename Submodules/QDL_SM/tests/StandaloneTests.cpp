// Sound Manipulation alone, as its stand-alone program links it: the stage, level and sound
// pickers (the level's documents read before the play opens) and the reward scene with its
// video and stickers, played with the pointer on virtual time over the sample content (found by
// the keys the game uses alone). The play scene is a stand-in here.
#include <gmock/gmock.h>

#include "Submodules/QDL_SM/tests/StandaloneFixture.h"

using namespace Quendle::SoundManipulation;

namespace {

using SoundManipulationTests::SoundManipulationAlone;

TEST_F(SoundManipulationAlone, TheStagePickerStaysWithinTheFourStagesAndWritesThePickedOne) {
    Open("Scenes/StageSelectorScene");
    EXPECT_EQ(Shows("StageText"), "1");
    EXPECT_FALSE(Shown("left"));
    // Three presses lead from stage 1 to 4; the limit of six ends the loop even if the button
    // never hides.
    for (int i = 0; i < 6 && Shown("right"); ++i) Press("right");
    EXPECT_EQ(Shows("StageText"), "4");
    EXPECT_FALSE(Shown("right"));
    // Stepping back to 3 makes the picked stage differ from both the first and the last, so a
    // picker that wrote either end would fail.
    Press("left");
    Engine::LogCapture log;
    Press("stageImage");
    EXPECT_EQ(Active(), "LevelSelectorScene");
    EXPECT_TRUE(log.Contains("Stage 3 selected"));
    EXPECT_EQ(GlobalData::Stage(), 3);
    // Picking a stage leaves the level at 0, meaning none chosen yet, although the level picker
    // then displays 1.
    EXPECT_EQ(GlobalData::Level(), 0);
    EXPECT_EQ(TheUser().Stage, 3);
    EXPECT_EQ(TheUser().ActiveStage, 3);
    EXPECT_EQ(Shows("LevelText"), "1") << "no level recorded: the first";
}

TEST_F(SoundManipulationAlone, ASmallScreensWarningIsSavedAtOnce) {
    // Opens the preferences on the test's data folder, because the test later reads the saved
    // Preferences.json from there.
    Prefs() = Engine::Store::Preferences::Open(Engine::Store::DataFolder::Current());
    // Density is pixels over inches, so this sets about 440.6 dots per inch.
    Engine::Runtime::Current().device().dpi = 2202.9f / 5.0f;  // a five-inch screen
    Open("Scenes/StageSelectorScene");
    EXPECT_TRUE(Shown("warningDialog"));
    // The file is read while the dialog is still up: the mark must be written when the warning
    // appears, not when it is dismissed.
    auto saved = Engine::Store::Files::Read((Data() / "Preferences.json").string());
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"warning\": \"shown\""), std::string::npos) << *saved;
    Press("dismissBtn");
    EXPECT_FALSE(Shown("warningDialog"));
    Open("Scenes/StageSelectorScene");
    EXPECT_FALSE(Shown("warningDialog")) << "once ever";
}

TEST_F(SoundManipulationAlone, ALevelPickedReadsItsDocumentsThenOpensThePlayAtItsStoredTurn) {
    // The turn is stored before the level is picked, under the key of a stage-1 level, which
    // carries no sound.
    Prefs().SetInt(ResumeKey(Prefs().GetString("CurrentUsername"), 1, 3, ""), 4);
    PickLevel(1, 3);
    // Plays the part of a sound left from an earlier stage-2 choice; picking a stage-1 level has
    // to clear it.
    TheUser().ChosenSound = "sh";
    Engine::LogCapture log;
    Press("levelImage");
    // Checked before any further frames are run here, while the documents are still awaited, so
    // the level can't be pressed twice.
    EXPECT_FALSE(Shown("levelImage")) << "the level waits for its documents";
    ASSERT_TRUE(WaitFor("SMMainScene"));
    EXPECT_TRUE(log.Contains("Level 3 selected"));
    EXPECT_EQ(GlobalData::Level(), 3);
    EXPECT_EQ(GlobalData::Question(), 4);
    EXPECT_EQ(TheUser().CurrentLevel, 3);
    EXPECT_EQ(TheUser().ChosenSound, "");
    EXPECT_FALSE(JSONReader::Questions().empty()) << "the level's chain is read";
    EXPECT_FALSE(JSONReader::Keys().empty()) << "and its sounds";
}

TEST_F(SoundManipulationAlone, AStage2LevelLeavesTheTurnAloneUntilASoundIsPicked) {
    // Looks for the first level with at least two sounds, so that the second one can be picked
    // below. The sample questions must contain such a level, as the loop has no other end.
    int level = 1;
    while (SoundsOf(level).size() < 2) ++level;
    const auto sounds = SoundsOf(level);
    // SoundsOf filled the static reader with the stage-2 questions; clearing it makes the pickers
    // load the documents themselves.
    JSONReader::Reset();
    // 7 differs from the stored turn 2, so the checks tell whether the turn was left alone or read
    // from the store.
    GlobalData::SetQuestion(7);
    Prefs().SetInt(ResumeKey(Prefs().GetString("CurrentUsername"), 2, level, sounds[1]), 2);
    PickLevel(2, level);
    Press("levelImage");
    ASSERT_TRUE(WaitFor("SoundSelectorScene"));
    EXPECT_EQ(GlobalData::Question(), 7) << "unchanged by the level picker";
    Player().RunFrames(2);
    std::vector<std::string> names;
    for (auto* child : Engine::GameObject::Find("soundContainer")->children()) names.push_back(child->name());
    // Comparing whole lists checks the order of the buttons as well as their names.
    EXPECT_EQ(names, sounds);
    Press(sounds[1]);
    EXPECT_EQ(Active(), "SMMainScene");
    EXPECT_EQ(GlobalData::Sound(), sounds[1]);
    EXPECT_EQ(TheUser().ChosenSound, sounds[1]);
    EXPECT_EQ(GlobalData::Question(), 2) << "the stage-2 turn of the sound";
}

TEST_F(SoundManipulationAlone, TheRewardVideoPlaysFirstThenTheLevelsStickersLeadOnToTheNextChoice) {
    // A turn other than 0 returns to the play scene; with turn 0 the stage and level decide where
    // the stickers lead.
    struct Case {
        int stage, level, question;
        std::string sound;
        const char* scene;
    } cases[] = {
        {1, 4, 2, "", "SMMainScene"},  // a turn left to play
        {1, 11, 0, "", "StageSelectorScene"},
        {2, 14, 0, "", "StageSelectorScene"},
        {2, 3, 0, "", "SoundSelectorScene"},
        {1, 5, 0, "", "LevelSelectorScene"},
    };
    // Each case is copied because a stage-2 row gets its sound here, from the sample content.
    for (auto c : cases) {
        SCOPED_TRACE(Engine::Format("stage {0} level {1} turn {2}", c.stage, c.level, c.question));
        if (c.stage == 2) c.sound = SoundsOf(c.level).front();
        GlobalData::SetStage(c.stage);
        GlobalData::SetLevel(c.level);
        GlobalData::SetSound(c.sound);
        GlobalData::SetQuestion(c.question);
        // The stage and level are held both in the game's static state and in the learner's
        // record, so both are set to agree.
        TheUser().Stage = c.stage;
        TheUser().CurrentLevel = c.level;
        Open("RewardScene");
        auto* home = Engine::GameObject::Find("home")->GetComponent<Engine::Ui::Button>();
        EXPECT_FALSE(home->interactable) << "not while the video plays";
        // The stickers must not exist yet; the appearance of the third one is then the sign that
        // the video has ended.
        EXPECT_EQ(Engine::GameObject::Find("reward1"), nullptr);
        ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("reward3") != nullptr; }, 15));
        Player().RunFrames(2);
        EXPECT_TRUE(home->interactable);
        const std::string folder = Engine::Format("Assets/Addressable_Resources/Sprites/Rewards/Stage{0}/", c.stage);
        for (int n = 1; n <= 3; ++n) {
            // Stage 2 has a set of stickers for each sound of a level, so its file names carry the
            // sound too. Level 4 of stage 1 starts with stage1_level4_1.png.
            std::string file = c.stage == 2 ? Engine::Format("stage2_level{0}_{1}_{2}.png", c.level, c.sound, n)
                                            : Engine::Format("stage{0}_level{1}_{2}.png", c.stage, c.level, n);
            EXPECT_EQ(Engine::GameObject::Find(Engine::Format("reward{0}/Sticker", n))->GetComponent<Engine::Ui::Image>()->spriteKey(),
                      folder + file);
        }
        EXPECT_TRUE(Press("reward2"));
        EXPECT_EQ(Active(), c.scene);
    }
}

TEST_F(SoundManipulationAlone, WithoutItsVideoTheRewardSceneShowsItsStickersAtOnce) {
    TheUser().Stage = 1;
    TheUser().CurrentLevel = 1;
    GlobalData::SetStage(1);
    GlobalData::SetLevel(1);
    ASSERT_TRUE(Player().LoadScene("RewardScene"));
    // The clip is removed after the scene is loaded but before the frames below run, so the scene
    // has no video to wait for.
    Engine::FindObjectOfType<RewardSceneScript>()->videoPlayer->SetClip(nullptr);
    Player().RunFrames(4);
    EXPECT_NE(Engine::GameObject::Find("reward1"), nullptr);
    EXPECT_TRUE(Engine::GameObject::Find("home")->GetComponent<Engine::Ui::Button>()->interactable);
    Press("home");
    EXPECT_EQ(Active(), "StageSelectorScene");
}

TEST_F(SoundManipulationAlone, AStageWithoutItsDocumentsSaysSoAndTheLevelCanBePickedAgain) {
    Engine::LogCapture log;
    // The pickers are opened while the content is still there; only the document load after the
    // press meets the empty folder.
    PickLevel(4, 1);
    // The stage's documents gone from the content folder.
    auto empty = Data() / "no-content";
    std::filesystem::create_directories(empty);
    Engine::Assets::Store::Instance().SetContentRoot(empty);
    Press("levelImage");
    Player().RunFrames(3);
    // A failed load has to be logged, keep the learner on the level picker and bring the level
    // button back in place of the loading sign.
    EXPECT_TRUE(log.ContainsSubstring("The level's documents could not be loaded"));
    EXPECT_EQ(Active(), "LevelSelectorScene");
    EXPECT_FALSE(Shown("loading"));
    EXPECT_TRUE(Shown("levelImage"));
    Press("home");
    EXPECT_EQ(Active(), "StageSelectorScene");
    // The failure must stay local: nothing may have been sent.
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
