// Sound counting and sound coding played with the pointer: the rows of boxes under the bars
// (their names and order, the split vowel's end box), the mistakes counted and capped in the
// saved record, Zov's line for a repeated wrong code, presses that are not taken, and the
// stopwatches' times in the record.
#include <gmock/gmock.h>

#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/SoundOptionsScript.h"
#include "Submodules/QDL_WB/tests/PlayFixture.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "engine/core/Text.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;
using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::Ne;
using ::testing::SizeIs;

namespace {

// Lists direct children only, in their order under the parent. A path that finds nothing gives an
// empty list, so a comparison with expected names fails instead of crashing.
std::vector<std::string> ChildNames(const std::string& path) {
    std::vector<std::string> names;
    if (auto* o = Engine::GameObject::Find(path))
        for (auto* c : o->children()) names.push_back(c->name());
    return names;
}

// Null when the object or its slot component is absent. The tests use the result without a check,
// so wait until the row exists before calling this on one of its boxes.
SoundBoxSlotScript* Slot(const std::string& path) {
    auto* o = Engine::GameObject::Find(path);
    return o ? o->GetComponent<SoundBoxSlotScript>() : nullptr;
}

// rfind with position 0 tests the start of the name only, so any child whose name begins with
// "SoundCode_" counts, whatever follows. This is separate from the slot's codePlaced flag: the end
// box of a split vowel has the flag but no marker.
bool HasMarker(const std::string& boxPath) {
    for (const auto& name : ChildNames(boxPath))
        if (name.rfind("SoundCode_", 0) == 0) return true;
    return false;
}

// Saved times are compared as text: a phase that was not played must give exactly this string, and
// one that was played must differ from it.
const char* const kZero = "00:00:00.00";

// Adds the two closing steps of a coding test. Call Spell first to play the keyboard phase, then
// SavedWord, which waits for the scene that follows the word before it reads the score file.
class CountingCodingTest : public PlayTest {
protected:
    // The saved record of the word just finished (the attempt's only file).
    WordScore SavedWord() {
        // Either the word scene loading again or the reward scene being active means the word is
        // over. The second is looked at only when the wait for the first fails.
        EXPECT_TRUE(RunUntilSceneLoads("Stage1_scene", 20) || ActiveScene() == "RewardScene") << log_.Dump();
        auto files = ScoreFiles();
        EXPECT_THAT(files, SizeIs(1));
        // The function returns a value, so it can't use ASSERT. A missing file or an empty record
        // becomes a default WordScore, and the caller's checks then fail without indexing an empty
        // list.
        auto record = files.empty() ? LevelScore{} : ReadScore(files[0]);
        return record.words.empty() ? WordScore{} : record.words.back();
    }
    void Spell() {
        const auto* word = JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        // Bounded by the number of keys, so a key that isn't taken can't keep the loop going. It
        // stops early once the closing animation has started, when no further key should be
        // pressed.
        for (std::size_t i = 0; i < word->word_building.size() && !Bars()->finishedAnimationStarted; ++i) SpellNext();
    }
};

TEST_F(CountingCodingTest, StageOneCountingTakesOnlyTheRightCountAndLaysOutTheRow) {
    SignIn(1, 1, 1);
    Prefs().SetInt("tutorial0", 1);
    OpenWordScene();
    const JsonWord word = *JSONReader::CurrentWord();
    const int sounds = static_cast<int>(word.sounding.size());  // one clap on stage 1
    ASSERT_TRUE(sounds >= 1 && sounds <= 3) << "stage 1 offers the answers 1 to 3";
    const std::string right = Engine::Format("SoundButton_{0}", sounds);
    // The next answer, wrapping within the three buttons: 1 gives 2, 2 gives 3, 3 gives 1. It is
    // therefore an existing button and never the right one, which relies on the range asserted
    // above.
    const std::string wrong = Engine::Format("SoundButton_{0}", sounds % 3 + 1);

    // While Zov introduces the word the buttons take nothing.
    ASSERT_TRUE(Player().RunUntil([] { return ZovSpeaks(); }, 5));
    // The click itself reports true even though the count is not taken, so the proof is that no
    // row has appeared two frames later.
    EXPECT_TRUE(Input().Click(right));
    Player().RunFrames(2);
    EXPECT_EQ(Engine::GameObject::Find("ClapBar_1/" + Engine::Format("SoundBoxes_{0}(Clone)", sounds)), nullptr);

    // Three presses go one past the cap: the running count below shows 3, while the saved record
    // at the end shows 2.
    for (int n = 0; n < 3; ++n) Press(wrong);
    Press(right);
    EXPECT_THAT(Scoring()->soundOptionsMistakes, ElementsAre(3));
    const std::string row = Engine::Format("ClapBarContainer/ClapBar_1/SoundBoxes_{0}(Clone)", sounds);
    ASSERT_TRUE(Player().RunUntil([&] { return Engine::GameObject::Find(row) != nullptr; }, 5)) << log_.Dump();
    std::vector<std::string> expected;
    for (int k = 1; k <= sounds; ++k) expected.push_back(Engine::Format("SoundBox_{0}", k));
    EXPECT_EQ(ChildNames(row), expected);
    EXPECT_TRUE(Slot(row + "/SoundBox_1")->activeSoundBox) << "the first box takes the first key";
    // The count buttons must already be gone when the code buttons appear, so the next check runs
    // no further frames.
    ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("SoundCodes_1(Clone)") != nullptr; }, 10));
    EXPECT_EQ(Engine::GameObject::Find("SoundOptions(Clone)"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("SoundCodes_1(Clone)/SoundCode_2"), nullptr) << "stage 1 codes only short sounds";

    // A press on a box during coding is no answer.
    EXPECT_TRUE(Input().Click(row + "/SoundBox_1"));
    Player().RunFrames(2);
    EXPECT_FALSE(Slot(row + "/SoundBox_1")->codePlaced);

    for (int k = 1; k <= sounds; ++k) {
        // This has force only for the first box. From k = 2 on the right side is true whatever the
        // slot says, so a later box may still be waiting for its turn. Waiting for each marker
        // before the next press keeps one code to one box.
        EXPECT_TRUE(Slot(row + Engine::Format("/SoundBox_{0}", k))->activeSoundCode || k > 1);
        Press("SoundCode_1");
        ASSERT_TRUE(Player().RunUntil([&] { return HasMarker(row + Engine::Format("/SoundBox_{0}", k)); }, 5)) << k;
    }
    Spell();
    auto saved = SavedWord();
    EXPECT_EQ(saved.num_sound_options_mistakes, 2) << "three wrong counts on a clap cost its two points";
    // Stage 1 keeps no coding score, so the list is empty and the weight 0, but the coding times
    // are still recorded, one for each box. No clap button was pressed, so the clap time stays at
    // zero.
    EXPECT_THAT(saved.sound_code_mistakes, SizeIs(0));
    EXPECT_EQ(saved.code_weight, 0);
    EXPECT_EQ(saved.clap_time, kZero);
    EXPECT_NE(saved.sound_options_time, kZero);
    EXPECT_NE(saved.overall_sound_code_time, kZero);
    EXPECT_THAT(saved.per_sound_code_time, SizeIs(sounds));
    EXPECT_THAT(saved.per_sound_code_time, Each(Ne(kZero)));
}

class TwoClapWordTest : public CountingCodingTest {
protected:
    // Set in the constructor, so the level is in place before a test body opens the word scene.
    TwoClapWordTest() { UseSunshineLevel(); }
};

TEST_F(TwoClapWordTest, EachClapGetsItsRowAndTheSplitVowelItsGreyEndBox) {
    OpenWordScene();
    Press("ClapButton_2");
    Press("SoundButton_3");
    Press("SoundButton_2");  // wrong for the second clap: three sounds
    Press("SoundButton_3");
    const std::string first = "ClapBarContainer/ClapBar_1/SoundBoxes_3(Clone)";
    // The row is named after its boxes, not the answer: the right count is 3, and the end box
    // makes it 4.
    const std::string second = "ClapBarContainer/ClapBar_2/SoundBoxes_4(Clone)";
    ASSERT_TRUE(Player().RunUntil([&] { return Engine::GameObject::Find(second) != nullptr; }, 5)) << log_.Dump();
    EXPECT_THAT(ChildNames(first), ElementsAre("SoundBox_1", "SoundBox_2", "SoundBox_3"));
    EXPECT_THAT(ChildNames(second), ElementsAre("SoundBox_1", "SoundBox_2", "SoundBox_3", "SoundBox_4_SmileEnd"));
    // The rows hold 3 + 4 = 7 boxes, of which 6 are counted.
    EXPECT_EQ(Bars()->CountedBoxes().size(), 6u) << "the end box is not a sound of its own";
    EXPECT_FLOAT_EQ(Engine::GameObject::Find(second)->transform().localScale().x, 0.7f);
    auto* bar1 = Engine::GameObject::Find("ClapBarContainer/ClapBar_1");
    auto* bar2 = Engine::GameObject::Find("ClapBarContainer/ClapBar_2");
    // Compares the right edge of the first bar with the left edge of the second, each being the
    // centre plus or minus half the width.
    EXPECT_LT(bar1->transform().localPosition().x + bar1->transform().sizeDelta.x / 2,
              bar2->transform().localPosition().x - bar2->transform().sizeDelta.x / 2)
        << "the bars, grown to their rows, stay apart, left to right";
    EXPECT_THAT(Scoring()->soundOptionsMistakes, ElementsAre(0, 1));
}

TEST_F(TwoClapWordTest, ATapRightAfterTheRightCountIsNotJudgedUntilTheNextClapIsSetUp) {
    OpenWordScene();
    Press("ClapButton_2");
    Press("SoundButton_3");
    // A restless second tap every frame, on another count, while the first clap's row comes:
    // the buttons are off, and look it, until the second clap is the one being answered.
    auto* counting = Engine::FindObjectOfType<SoundOptionsScript>();
    ASSERT_NE(counting, nullptr);
    int taps = 0;
    // The limit of 600 taps turns a clap that never advances into a failed check instead of an
    // endless loop.
    while (counting->clapNum == 1 && taps < 600) {
        EXPECT_FALSE(Interactable("SoundButton_2"));
        EXPECT_FLOAT_EQ(ButtonNamed("SoundButton_2")->image()->color.a, kOffAlpha) << "a button that is off looks off";
        Input().Click("SoundButton_2");
        ++taps;
    }
    ASSERT_EQ(counting->clapNum, 2);
    // Makes sure the taps really fell in the gap between the claps; otherwise the mistake check
    // would prove little.
    EXPECT_GT(taps, 1);
    // Each also accepts an empty list, so this holds whether or not the second clap has its entry
    // yet.
    EXPECT_THAT(Scoring()->soundOptionsMistakes, Each(0)) << "no mistake for either clap";
    // The clap number can change before the buttons are on again, so the next press has to wait
    // for the button itself.
    ASSERT_TRUE(Player().RunUntil([] { return Interactable("SoundButton_3"); }, 10));
    EXPECT_FLOAT_EQ(ButtonNamed("SoundButton_3")->image()->color.a, 1.0f);
    Press("SoundButton_3");
    ASSERT_TRUE(Player().RunUntil([] { return Engine::FindObjectOfType<SoundOptionsScript>() == nullptr; }, 10));
    EXPECT_THAT(Scoring()->soundOptionsMistakes, Each(0));
    EXPECT_EQ(Engine::GameObject::FindGameObjectsWithTag("ClapBar").size(), 2u);
    EXPECT_NE(Engine::GameObject::Find("ClapBarContainer/ClapBar_2/SoundBoxes_4(Clone)"), nullptr);
}

TEST_F(TwoClapWordTest, CodingPassesOverTheEndBoxAndCountsEveryWrongCode) {
    OpenWordScene();
    Press("ClapButton_2");
    Press("SoundButton_3");
    Press("SoundButton_3");
    const std::string first = "ClapBarContainer/ClapBar_1/SoundBoxes_3(Clone)";
    const std::string second = "ClapBarContainer/ClapBar_2/SoundBoxes_4(Clone)";
    // Codes are taken in order across the bars: the first three fill the first row, and
    // SoundCode_2 goes to the first box of the second.
    for (const char* code : {"SoundCode_1", "SoundCode_1", "SoundCode_1", "SoundCode_2"}) Press(code);
    ASSERT_TRUE(Player().RunUntil([&] { return Slot(second + "/SoundBox_2")->activeSoundCode; }, 5));
    EXPECT_TRUE(HasMarker(second + "/SoundBox_1"));

    // The split vowel: a dot twice (the second time Zov says which button to look for), then the smile.
    Press("SoundCode_1");
    Press("SoundCode_1");
    ASSERT_TRUE(Player().RunUntil([] { return ZovSpeaks(); }, 2));
    EXPECT_EQ(Driver()->zovAudio->clip()->key, ZovLineKey("zov_reaction_coding_select dot_2"));
    // One entry for each counted box over both rows. The second box of the second row is number 3
    // + 2 = 5, so its two wrong codes stand at index 4.
    EXPECT_THAT(Scoring()->numCodeMistakes, ElementsAre(0, 0, 0, 0, 2, 0));
    Press("SoundCode_3");
    ASSERT_TRUE(Player().RunUntil([&] { return HasMarker(second + "/SoundBox_2"); }, 5));
    // The end box is marked as coded together with its vowel, without a marker of its own, so
    // coding does not stop at it.
    EXPECT_TRUE(Slot(second + "/SoundBox_4_SmileEnd")->codePlaced);
    EXPECT_FALSE(HasMarker(second + "/SoundBox_4_SmileEnd"));
    EXPECT_TRUE(Player().RunUntil([&] { return Slot(second + "/SoundBox_3")->activeSoundCode; }, 3))
        << "the sound after the split vowel is next";

    Press("SoundCode_1");
    // This was the sixth and last counted sound. The keyboard appears without any code being asked
    // for the end box.
    ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("ConsonantKeyboard_2(Clone)") != nullptr; }, 10))
        << log_.Dump();
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(HasMarker(first + Engine::Format("/SoundBox_{0}", k))) << k;
    EXPECT_TRUE(HasMarker(second + "/SoundBox_3"));
    EXPECT_EQ(Driver()->phase, 4);

    Spell();
    auto saved = SavedWord();
    // Two wrong presses give two entries. Both read 3, as in the SoundCode_3 that was due, not the
    // 1 that was pressed.
    EXPECT_THAT(saved.sound_code_mistakes, ElementsAre("3", "3"));
    EXPECT_EQ(saved.num_sound_options_mistakes, 0);
    // Six counted sounds at two points each; the end box adds nothing.
    EXPECT_EQ(saved.code_weight, 12);
    EXPECT_THAT(saved.per_sound_code_time, SizeIs(6));
    EXPECT_THAT(saved.per_sound_code_time, Each(Ne(kZero)));
    EXPECT_NE(saved.clap_time, kZero);
    EXPECT_NE(saved.overall_sound_code_time, kZero);
    // The two wrong codes cost the two points. The sound counts were right the first time and take
    // nothing off.
    EXPECT_EQ(saved.word_score, saved.word_weight - 2);
}

}  // namespace
