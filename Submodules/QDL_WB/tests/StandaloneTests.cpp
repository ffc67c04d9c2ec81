// Word Builder alone, as its stand-alone program links it: the stage, level and sound pickers,
// the reward scene's resume step and routes, and the progress icon, played with the pointer on
// virtual time over the sample content (found by the keys the game uses alone). The word scene
// is a stand-in here that records where the pickers sent the learner.
#include <gmock/gmock.h>

#include "Submodules/QDL_WB/tests/StandaloneFixture.h"

using namespace Quendle::WordBuilder;
using ::testing::ElementsAre;

namespace {

using WordBuilderTests::WordBuilderAlone;

// The picker is opened twice, and the second case leaves it on stage 1; the arrow presses below
// carry on from there.
TEST_F(WordBuilderAlone, TheStagePickerStartsAtTheLearnersStageAndStaysWithinTheFour) {
    struct Case {
        // What the user record holds before the scene opens, and the stage whose picture must then
        // show; a recorded 0 falls back to stage 1.
        int recorded, shown;
    } cases[] = {{3, 3}, {0, 1}};  // no stage recorded yet: the first
    for (const auto& c : cases) {
        TheUser().Stage = c.recorded;
        Open("Scenes/Stage_Selector");
        auto* image = Engine::GameObject::Find("stageImage")->GetComponent<Engine::Ui::Image>();
        EXPECT_EQ(image->spriteKey(), "Assets/Resources_moved/QDLSprites/StageSelector/stage" + std::to_string(c.shown) + ".png");
    }
    // An arrow that is hidden marks the end of the range, so each loop presses until its arrow
    // goes. The cap of 6 is more than the three steps between stages 1 and 4, and keeps a picker
    // that never stops from hanging the test.
    for (int i = 0; i < 6 && Shown("left"); ++i) Press("left");
    EXPECT_FALSE(Shown("left"));
    for (int i = 0; i < 6 && Shown("right"); ++i) Press("right");
    EXPECT_FALSE(Shown("right")) << "no stage past the fourth";
    EXPECT_EQ(Engine::GameObject::Find("stageImage")->GetComponent<Engine::Ui::Image>()->spriteKey(),
              "Assets/Resources_moved/QDLSprites/StageSelector/stage4.png");
    // Two steps back from stage 4 give stage 2, a choice that differs from both ends and from the
    // recorded 0, so the values checked below can only come from the press on the picture.
    Press("left");
    Press("left");
    Press("stageImage");
    EXPECT_EQ(Active(), "Stage_LevelSelector");
    EXPECT_EQ(JSONReader::Stage(), 2);
    EXPECT_EQ(TheUser().Stage, 2) << "the word scene reads the stage from the user record";
    EXPECT_EQ(TheUser().ActiveStage, 2);
}

TEST_F(WordBuilderAlone, TheLevelPickerWaitsForTheStagesDocumentThenBrowsesItsLevels) {
    JSONReader::SetStage(1);
    // Loaded directly and stepped a single frame, so the state before the stage's document has
    // arrived can be checked; two frames later the level must be showing.
    ASSERT_TRUE(Player().LoadScene("Scenes/Stage_LevelSelector"));
    Player().RunFrame();
    EXPECT_TRUE(Shown("loading"));
    for (const char* hidden : {"left", "right", "LevelObject", "home"}) EXPECT_FALSE(Shown(hidden)) << hidden;
    Player().RunFrames(2);
    EXPECT_FALSE(Shown("loading"));
    EXPECT_TRUE(Shown("LevelObject"));
    EXPECT_TRUE(Shown("home"));
    EXPECT_FALSE(Shown("left"));
    EXPECT_EQ(Shows("LevelText"), "1");
    // The picker opens on level 1, so the count starts at 1 and each press adds one. The limit of
    // 50 ends the loop if the right arrow never hides, and the comparison with NumLevels() then
    // fails.
    int levels = 1;
    while (Shown("right") && levels < 50) {
        Press("right");
        ++levels;
    }
    EXPECT_EQ(levels, JSONReader::NumLevels());
    EXPECT_EQ(Shows("LevelText"), std::to_string(levels));
    Press("home");
    EXPECT_EQ(Active(), "Stage_Selector");
}

TEST_F(WordBuilderAlone, ALevelStartsAtItsStoredWordElseAtItsFirstWordNotDone) {
    struct Case {
        const char* what;
        int storedIndex;  // -1: none stored
        int wordsDone;    // the first n words carry their completion flags
        int starts;
    } cases[] = {
        {"a stored index, whatever the flags say", 5, 8, 5},
        {"the first three done", -1, 3, 3},
        {"nothing done", -1, 0, 0},
        {"every word done: from the first again", -1, 99, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All twelve flags are written in each case, to 0 as well as 1, so none carries over from
        // the case before; 99 is simply more than twelve and marks every word done.
        for (int w = 0; w < 12; ++w) Prefs().SetInt(Flag(1, 2, w), w < c.wordsDone ? 1 : 0);
        // Starting a level stores its index, as the check further down shows, so a case without
        // one has to delete what the previous case left.
        if (c.storedIndex >= 0) Prefs().SetInt(Index(1, 2), c.storedIndex);
        else Prefs().DeleteKey(Index(1, 2));
        PickLevel(1, 2);
        Press("LevelObject");
        ASSERT_EQ(Active(), "Stage1_scene");
        EXPECT_EQ(JSONReader::CurLevel(), 2);
        EXPECT_EQ(JSONReader::SubLevel(), c.starts);
        EXPECT_EQ(Prefs().GetInt(Index(1, 2)), c.starts) << "the word scene resumes at the stored index";
        EXPECT_EQ(TheUser().CurrentLevel, 2);
        EXPECT_EQ(JSONReader::Words().size(), 12u) << "the words of the level picked";
    }
}

TEST_F(WordBuilderAlone, AStage2LevelOffersItsSoundsAndASoundStartsAtItsFirstWordNotDone) {
    ReadLevel(2, 1);
    // The sounds in order of first appearance, each once: the order in which the picker must list
    // its buttons.
    std::vector<std::string> expected;
    for (const auto& w : JSONReader::Words())
        if (std::find(expected.begin(), expected.end(), w.sound_type) == expected.end()) expected.push_back(w.sound_type);
    ASSERT_GE(expected.size(), 2u);
    // The second sound is used because its first word is not word 0, so a start counted from the
    // beginning of the level would show up.
    const std::string sound = expected[1];
    const int first = JSONReader::GetFirstWord(sound);
    // Flags and stored indexes count words across the whole level, not within the sound. With this
    // word done the start moves on by one: if the sound began at word 10, it would start at 11.
    // That relies on the sound's next word following directly in the content.
    Prefs().SetInt(Flag(2, 1, first, sound), 1);

    PickLevel(2, 1);
    Press("LevelObject");
    ASSERT_EQ(Active(), "Sound_Selector");
    Player().RunFrames(2);
    std::vector<std::string> names;
    // Each button is named after its sound, which is what lets the test press it by that name.
    for (auto* child : Engine::GameObject::Find("soundContainer")->children()) names.push_back(child->name());
    EXPECT_EQ(names, expected);
    Press(sound);
    ASSERT_EQ(Active(), "Stage1_scene");
    EXPECT_EQ(JSONReader::SubLevel(), first + 1);
    EXPECT_EQ(Prefs().GetInt(Index(2, 1, sound)), first + 1);
    EXPECT_EQ(TheUser().ChosenSound, sound);
}

TEST_F(WordBuilderAlone, TheRewardScenesStickersAndHomeButtonLeadOnFromTheLevelJustFinished) {
    struct Case {
        const char* what;
        int stage, level;
        // Matched against the word's id. On stage 2 it matters which sound the word belongs to:
        // word 5 shares the first word's sound, so play resumes there, while word 40 belongs to
        // another, so the learner goes back to choose a sound.
        int undone;  // the word of the level left undone; -1: none
        const char* sticker;
        const char* scene;
        int index;  // the stored index afterwards
    } cases[] = {
        {"stage 1, all done", 1, 3, -1, "reward4", "Stage_Selector", 0},
        {"stage 1, a word left", 1, 3, 7, "reward2", "Stage1_scene", 7},
        {"stage 1, home", 1, 3, 7, "home", "Stage_Selector", 7},
        {"stage 2, its sound done, another not", 2, 1, 40, "reward1", "Sound_Selector", 0},
        {"stage 2, a word of its sound left", 2, 1, 5, "reward3", "Stage1_scene", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadLevel(c.stage, c.level);
        const auto& words = JSONReader::Words();
        for (const auto& w : words)
            Prefs().SetInt(JSONReader::CompletionKey("amy", c.stage, c.level, w), w.id == c.undone ? 0 : 1);
        // The word scene has ended the level at its first word (on stage 2 of the first sound).
        JSONReader::SetSubLevel(0);
        const std::string sound = c.stage == 2 ? words[0].sound_type : "";
        // Stored as 0 beforehand, so a 7 or 5 afterwards was written by the reward scene. The home
        // row expects 7 too: the resume point is kept even when the learner leaves for the stage
        // picker.
        Prefs().SetInt(Index(c.stage, c.level, sound), 0);
        Open("RewardScene");
        EXPECT_EQ(Shown("reward4"), c.stage == 1) << "four stickers on stage 1, three on the others";
        EXPECT_TRUE(Press(c.sticker));
        EXPECT_EQ(Active(), c.scene);
        EXPECT_EQ(Prefs().GetInt(Index(c.stage, c.level, sound)), c.index);
        EXPECT_EQ(JSONReader::SubLevel(), std::string(c.scene) == "Stage_Selector" && c.undone < 0 ? 0 : c.index);
    }
}

TEST_F(WordBuilderAlone, TheProgressIconCountsTheLevelsWordsDoneUpToItsLimit) {
    // Twenty-five words of one sound on stage 4, all done: counted up to 20.
    std::string words;
    for (int i = 0; i < 25; ++i)
        words += (i ? "," : "") + WordBuilderTests::Word(i, "cat", "111", R"(["c","a","t"])", R"(["C_BEG","SV_COM","C_END"])", "a");
    // Stage and level are set before the document is handed over, and SelectLevel() comes last,
    // the same order as in ReadLevel.
    JSONReader::SetStage(4);
    JSONReader::SetCurLevel(1);
    JSONReader::SetJsonFileWords(R"({"stage":4,"levels":[{"level":1,"word_list":[)" + words + R"(],"active_keys":[]}]})");
    ASSERT_TRUE(JSONReader::SelectLevel()) << JSONReader::ReadError();
    // Off stage 1 the flag's key carries the sound before the word's number, here "a".
    for (int i = 0; i < 25; ++i) Prefs().SetInt(Engine::Format("amy.WB.4.1.a.{0}", i), 1);
    Open("RewardScene");
    EXPECT_EQ(Shows("ProgressText"), "20 of 20");
    auto* progress = Engine::FindObjectOfType<ProgressBarScript>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->numCompletedLevels, 20);

    // A level shorter than the limit shows its real total: twelve words with the first four done
    // give "4 of 12", and the icon's picture is chosen by the same two numbers.
    ReadLevel(1, 1);
    for (int i = 0; i < 12; ++i) Prefs().SetInt(Flag(1, 1, i), i < 4 ? 1 : 0);
    Open("RewardScene");
    EXPECT_EQ(Shows("ProgressText"), "4 of 12");
    EXPECT_EQ(Engine::GameObject::Find("ProgressIcon")->GetComponent<Engine::Ui::Image>()->spriteKey(),
              "Assets/Resources_moved/QDLSprites/Progress/icon_progess_4of12.png");
}

TEST_F(WordBuilderAlone, AStageWithoutItsDocumentSaysSoAndLeavesTheWayHomeOpen) {
    Engine::LogCapture log;
    // A content folder without the documents.
    auto empty = Data() / "no-content";
    // The folder exists but holds nothing, so it is the document that cannot be found.
    std::filesystem::create_directories(empty);
    Engine::Assets::Store::Instance().SetContentRoot(empty);
    // Level 1 needs no press of the right arrow, so PickLevel works here although no level can be
    // shown.
    PickLevel(4, 1);
    EXPECT_TRUE(log.ContainsSubstring("Failed to load json stage file"));
    EXPECT_FALSE(Shown("loading"));
    EXPECT_FALSE(Shown("LevelObject"));
    EXPECT_TRUE(Press("home"));
    EXPECT_EQ(Active(), "Stage_Selector");
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
