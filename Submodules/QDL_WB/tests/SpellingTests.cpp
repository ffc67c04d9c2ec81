// Spelling with the pointer: keys dragged from the consonant keyboard, the pop-ups and the vowel
// layouts onto the sound boxes; right and wrong keys, Zov's reaction naming the mistake, drops
// that are refused, a digraph in one box, a split vowel over two, a capital, the mistakes in the
// saved record, and a whole level of the sample content played from the hub's game menu to the
// reward scene.
#include <gmock/gmock.h>

#include "Submodules/QDL_WB/KeyExtras.h"
#include "Submodules/QDL_WB/KeyScript.h"
#include "Submodules/QDL_WB/LoadVowelLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "Submodules/QDL_WB/tests/PlayFixture.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "_PROJECT/tests/FromTheGameMenu.h"
#include "engine/core/Text.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycast.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;
using ::testing::ElementsAre;
using ::testing::SizeIs;

namespace {

std::string BoxText(const std::string& path) {
    auto* o = Engine::GameObject::Find(path);
    auto* label = o ? o->GetComponentInChildren<Engine::Ui::Text>() : nullptr;
    return label ? label->text() : std::string("<no box " + path + ">");
}

std::string ZovClip() {
    auto* d = Engine::FindObjectOfType<WordImageScript>();
    return d && d->zovAudio && d->zovAudio->clip() ? d->zovAudio->clip()->key : std::string();
}

Engine::Vector2 CentreOf(const std::string& path) {
    auto* o = Engine::GameObject::Find(path);
    return o ? Engine::Ui::ScreenCenter(*o) : Engine::Vector2{};
}

class SpellingTest : public PlayTest {
protected:
    // Plays the word up to its spelling, with the keyboard filled.
    void UpToSpelling() {
        OpenWordScene();
        CountAndCode();
        ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
    }
    // An active consonant key on the keyboard other than the code.
    static std::string OtherConsonant(const std::string& code) {
        auto* keyboard = Engine::FindObjectOfType<ConsonantKeyboardScript>();
        for (auto* key : keyboard->gameObject().children()) {
            auto info = Keys::Info(key->name());
            if (info.size() == 3 && info[0] == "Key" && info[2] != "inactive" && info[2] != code) return key->name();
        }
        ADD_FAILURE() << "no other consonant";
        return {};
    }
    static const std::string kRow;
};
const std::string SpellingTest::kRow = "ClapBarContainer/ClapBar_1/SoundBoxes_3(Clone)";

TEST_F(SpellingTest, WrongKeysAreCountedAndNamedRefusedDropsChangeNothingAndTheRightKeysSpellTheWord) {
    SignIn(1, 1, 1);
    Prefs().SetInt("tutorial0", 1);
    UpToSpelling();
    const JsonWord word = *JSONReader::CurrentWord();
    ASSERT_EQ(word.word_building.size(), 3u) << "stage 1 words of the sample content have one clap of three sounds";
    const std::string first = kRow + "/SoundBox_1", second = kRow + "/SoundBox_2";
    const std::string right = ReachKey(word.word_building[0]);
    const std::string wrong = OtherConsonant(word.word_building[0]);

    // A wrong consonant: one mistake, Zov names it, the box stays empty.
    DragKey(wrong, first);
    EXPECT_THAT(Scoring()->numSpellMistakes, ElementsAre(1, 0, 0));
    EXPECT_EQ(ZovClip(), ZovLineKey("zov_reaction_adding letters_consonants_1"));
    EXPECT_TRUE(Bars()->CountedBoxes()[0]->activeAnimation) << "the keys are locked while she speaks";
    EXPECT_FALSE(Bars()->CountedBoxes()[0]->beenPlaced);

    // The vowel tab while a consonant is expected: a mistake, and her reaction.
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree() && Interactable("ShortTab"); }, 10));
    ASSERT_TRUE(Input().Click("ShortTab"));
    Player().RunFrames(2);
    EXPECT_THAT(Scoring()->numSpellMistakes, ElementsAre(2, 0, 0));
    EXPECT_EQ(ZovClip(), ZovLineKey("zov_reaction_adding letters_selects vowel or consonant"));
    EXPECT_EQ(Engine::GameObject::FindWithTag("VowelLayout"), nullptr);

    // Dropped outside every box, or on a box that does not take it: nothing counted or placed.
    const auto home = Engine::GameObject::Find(right)->transform().position();
    DragKey(right, "BackgroundPanel");
    EXPECT_EQ(Engine::GameObject::Find(right)->transform().position(), home) << "the key returns";
    DragKey(right, second);
    EXPECT_FALSE(Bars()->CountedBoxes()[1]->beenPlaced);
    EXPECT_THAT(Scoring()->numSpellMistakes, ElementsAre(2, 0, 0));

    // A second press during a drag is no second drag: one letter, in one box.
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 10));
    const std::string other = OtherConsonant(word.word_building[0]);
    Input().Down(CentreOf(right));
    Player().RunFrame();
    Input().Move(CentreOf(right) + Engine::Vector2{0, 40});
    Input().Down(CentreOf(other));
    Player().RunFrame();
    Input().Move(CentreOf(first));
    Player().RunFrame();
    Input().Up(CentreOf(first));
    Player().RunFrames(2);
    EXPECT_EQ(BoxText(kRow + "/SoundBox_" + word.word_building[0]), Keys::LabelOf(*Engine::GameObject::Find(right)));
    EXPECT_FALSE(Bars()->CountedBoxes()[1]->beenPlaced);
    EXPECT_TRUE(Bars()->CountedBoxes()[1]->activeSoundBox) << "the next box takes the next key";
    EXPECT_EQ(Bars()->soundsDone, 1);

    // A box that is full takes nothing more.
    DragKey(right, kRow + "/SoundBox_" + word.word_building[0]);
    EXPECT_THAT(Scoring()->numSpellMistakes, ElementsAre(2, 0, 0));

    SpellNext();
    SpellNext();
    ASSERT_TRUE(RunUntilSceneLoads("Stage1_scene", 20)) << log_.Dump();
    auto record = ReadScore(ScoreFiles().at(0));
    ASSERT_THAT(record.words, SizeIs(1));
    EXPECT_THAT(record.words[0].spelling_mistakes, ElementsAre(word.categories[0], word.categories[0]));
    EXPECT_THAT(record.words[0].per_key_time, SizeIs(3));
    EXPECT_NE(record.words[0].word_building_time, "00:00:00.00");
}

TEST_F(SpellingTest, ACapitalStartsTheFirstBox) {
    UseWordDocument(1, "{\"level\":1,\"active_keys\":[\"p\",\"a\",\"t\"],\"word_list\":[" +
                           Word(0, "Pat", "111", "[\"p\",\"a\",\"t\"]", "[\"C_BEG\",\"SV_COM\",\"C_END\"]") + "]}");
    SignIn(1, 1, 1);
    Prefs().SetInt("tutorial0", 1);
    UpToSpelling();
    for (int i = 0; i < 3; ++i) SpellNext();
    EXPECT_EQ(BoxText(kRow + "/SoundBox_p"), "P");
    EXPECT_EQ(BoxText(kRow + "/SoundBox_a"), "a");
    EXPECT_EQ(BoxText(kRow + "/SoundBox_t"), "t");
}

class TwoClapSpellingTest : public SpellingTest {
protected:
    TwoClapSpellingTest() { UseSunshineLevel(); }
};

TEST_F(TwoClapSpellingTest, ADigraphFillsOneBoxAndASplitVowelTwo) {
    OpenWordScene();
    Press("ClapButton_2");
    CountAndCode();
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
    SpellNext();  // s
    // The short vowel expected, the long tab pressed: Zov says it is the wrong tab; no mistake.
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree() && Interactable("LongTab"); }, 10));
    ASSERT_TRUE(Input().Click("LongTab"));
    Player().RunFrames(2);
    EXPECT_EQ(ZovClip(), ZovLineKey("zov_reaction_adding letters_vowels_incorrect tab"));
    EXPECT_TRUE(Scoring()->numSpellMistakes.empty());
    while (!Bars()->finishedAnimationStarted) SpellNext();

    const std::string second = "ClapBarContainer/ClapBar_2/SoundBoxes_4(Clone)";
    EXPECT_EQ(BoxText(second + "/SoundBox_sh"), "sh");
    EXPECT_EQ(BoxText(second + "/SoundBox_i-e"), "i");
    EXPECT_EQ(BoxText(second + "/SoundBox_i-e_SmileEnd"), "e");
    EXPECT_EQ(BoxText(second + "/SoundBox_n"), "n");
    EXPECT_EQ(Bars()->soundsDone, 6);
}

// While Zov reacts the keys take no press: the consonant keys and the keys of the open vowel
// layout look off, a press on one is answered at once by a dip and does nothing else (no copy,
// no drag, no drop, nothing counted); once she is done they look on and take a drag again.
TEST_F(TwoClapSpellingTest, KeysThatTakeNoPressWhileZovReactsLookOffAndAnswerAPressAtOnce) {
    OpenWordScene();
    Press("ClapButton_2");
    CountAndCode();
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
    SpellNext();  // s
    const std::string vowel = ReachKey("u");  // the short layout open
    ASSERT_NE(Engine::GameObject::Find(vowel), nullptr);
    const std::string consonant = OtherConsonant("");
    const std::string box = ActiveBoxPath();

    auto keys = [] {
        std::vector<KeyScript*> all;
        for (auto* key : Engine::FindObjectsOfType<KeyScript>())
            if (Keys::Info(key->name()).size() >= 3) all.push_back(key);
        return all;
    };
    auto InLayout = [](Engine::GameObject* o) {
        for (; o; o = o->parent())
            if (o->tag() == "VowelLayout") return true;
        return false;
    };
    auto looksOn = [](KeyScript* key) { return Engine::Ui::EffectiveAlpha(key->gameObject()) == 1.0f; };
    auto looksOff = [](KeyScript* key) {
        return std::abs(Engine::Ui::EffectiveAlpha(key->gameObject()) - kOffAlpha) < 1e-4f;
    };
    int layoutKeys = 0;
    for (auto* key : keys()) {
        EXPECT_TRUE(key->TakesPresses() && looksOn(key)) << key->name();
        layoutKeys += key->gameObject().GetComponentInParent<ConsonantKeyboardScript>() == nullptr;
    }
    ASSERT_GT(layoutKeys, 0);

    // The long tab where a short vowel is expected: Zov says so, the layout stays open.
    ASSERT_TRUE(Input().Click("LongTab"));
    Player().RunFrames(2);
    ASSERT_TRUE(Bars()->CountedBoxes()[1]->activeAnimation);
    ASSERT_TRUE(ZovSpeaks());
    for (auto* key : keys()) EXPECT_TRUE(!key->TakesPresses() && looksOff(key)) << key->name();

    auto* pressed = Engine::GameObject::Find(consonant)->GetComponent<KeyScript>();
    const auto rest = pressed->transform().localScale();
    ASSERT_TRUE(Input().Click(consonant));
    EXPECT_EQ(pressed->dips(), 1);
    EXPECT_LT(pressed->transform().localScale().x, rest.x) << "the press is answered at once";
    Player().RunFor(0.3);
    EXPECT_EQ(pressed->transform().localScale(), rest);
    ASSERT_TRUE(Input().Drag(consonant, box));
    ASSERT_TRUE(Input().Drag(vowel, box));
    Player().RunFrames(2);
    EXPECT_EQ(pressed->dips(), 2);
    EXPECT_EQ(Engine::GameObject::Find(vowel)->GetComponent<KeyScript>()->dips(), 1);
    EXPECT_EQ(Engine::GameObject::Find("Key(Clone)"), nullptr) << "no copy of a key that is off";
    EXPECT_TRUE(InLayout(Engine::GameObject::Find(vowel))) << "the vowel key stays in its layout";
    EXPECT_EQ(Bars()->soundsDone, 1);
    EXPECT_TRUE(Scoring()->numSpellMistakes.empty());
    EXPECT_EQ(Scoring()->numSymbolsClicked, 0);

    // Zov done: the keys look on and take the drag.
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 10));
    for (auto* key : keys()) EXPECT_TRUE(key->TakesPresses() && looksOn(key)) << key->name();
    DragKey(vowel, box);
    EXPECT_EQ(Bars()->soundsDone, 2);
    EXPECT_TRUE(Scoring()->numSpellMistakes.empty());
}

TEST_F(SpellingTest, AGroupOfSpellingsOpensItsPopUpAndAWrongSpellingOfItIsNamed) {
    UseWordDocument(2, "{\"level\":1,\"active_keys\":[\"sh\",\"o\",\"c\",\"k\",\"ck\"],\"word_list\":[" +
                           Word(0, "shock", "212", "[\"sh\",\"o\",\"ck\"]", "[\"CD_BEG\",\"SV_COM\",\"C_END\"]", "sh") + "]}");
    SignIn(2, 2, 1, "sh");
    Prefs().SetInt("tutorial1", 1);
    OpenWordScene();
    Press("ClapButton_1");
    CountAndCode();
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
    SpellNext();
    SpellNext();
    // The group of c, k and ck has one key; its press opens the pop-up of the three spellings.
    auto* expansion = Engine::GameObject::Find("ConsonantKeyboard_2(Clone)/ExpansionKey_13_c_k_ck");
    ASSERT_NE(expansion, nullptr) << Input().Dump();
    ASSERT_TRUE(Input().Click("ConsonantKeyboard_2(Clone)/ExpansionKey_13_c_k_ck"));
    ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("SubKey_13_ck") != nullptr; }, 5));
    EXPECT_NE(Engine::GameObject::Find("SubKey_13_c"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("SubKey_13_k"), nullptr);
    const std::string box = ActiveBoxPath();
    DragKey("SubKey_13_k", box);
    EXPECT_THAT(Scoring()->numSpellMistakes, ElementsAre(0, 0, 1));
    EXPECT_EQ(ZovClip(), ZovLineKey("zov_reaction_adding letters_consonants_2"));
    EXPECT_EQ(Engine::FindObjectOfType<KeyExpansionScript>(), nullptr) << "the pop-up closes after a drag";
    SpellNext();
    EXPECT_EQ(BoxText("ClapBarContainer/ClapBar_1/SoundBoxes_3(Clone)/SoundBox_ck"), "ck");
}

// A whole stage-1 level of the sample content as a stage-1 learner plays it: signed in against
// the back-end, from the level's game menu through the loading screen, every word and every
// phase (the tutorial included) by pointer, to the reward scene; the score file, the uploads the
// back-end received, a sticker picked and the menu's stars.
class FromTheMenu : public QuendleTest::FromTheGameMenu<PlayTest> {};

TEST_F(FromTheMenu, AWholeStageOneLevelPlaysFromTheGameMenuToTheRewardScene) {
    const auto& ann = Quendle::Backend::TestAccounts::Ann;
    ASSERT_NO_FATAL_FAILURE(SignInAndOpenGameMenu(ann, 1));
    ASSERT_NO_FATAL_FAILURE(LaunchGame("WordBuilderButton", "Stage1_scene"));
    EXPECT_EQ(openings_("LoadingAssetScene"), 1);
    ASSERT_TRUE(Player().RunUntil([] { return Driver() && Driver()->ready; }, 10)) << log_.Dump();
    const int words = JSONReader::NumSubLevels();
    ASSERT_GT(words, 0);
    for (int w = 0; w < words; ++w) {
        SCOPED_TRACE(w);
        ASSERT_TRUE(Player().RunUntil([] { return Driver() && Driver()->ready; }, 10));
        ASSERT_EQ(JSONReader::SubLevel(), w);
        CountCodeAndSpell();
        if (w + 1 < words) {
            ASSERT_TRUE(RunUntilSceneLoads("Stage1_scene", 20)) << log_.Dump();
        }
    }
    ASSERT_TRUE(RunUntilScene("RewardScene", 20)) << log_.Dump();

    const auto files = UserFiles(ann, "WordBuildingScore_");
    ASSERT_THAT(files, SizeIs(1));
    const std::string written = QuendleTest::Slurp(files[0]);
    auto record = Engine::Json::FromJson<LevelScore>(written);
    ASSERT_TRUE(record);
    EXPECT_THAT(record->words, SizeIs(words));
    EXPECT_DOUBLE_EQ(record->game_percent, 1.0);

    // What the back-end received: one upload per word, the last with the stars and the whole
    // record; the level's score from the reward scene.
    const auto uploads = Answered("gameScore", static_cast<std::size_t>(words));
    ASSERT_THAT(uploads, SizeIs(words));
    EXPECT_EQ(uploads.back().Form("game"), "game_wb");
    EXPECT_EQ(uploads.back().Form("game_score"), "4");
    EXPECT_EQ(uploads.back().Form("details"), written);
    EXPECT_EQ(BestOnTheBackEnd(ann, 1, 1), 4);
    EXPECT_EQ(Answered("score", 1).size(), 1u);

    EXPECT_EQ(Quendle::Container::GlobalData::Instance().WBLevelScore, 4);
    EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "WB");
    EXPECT_EQ(Prefs().GetInt("ann.PlayedS1L1WB"), 1);
    EXPECT_EQ(Prefs().GetInt("tutorial0"), 1);

    // A sticker, and the menu shows the game's three stars and the diamond.
    ASSERT_NO_FATAL_FAILURE(PickAStickerAndReturn(1));
    EXPECT_EQ(MarksShown("wb"), 4);
    EXPECT_EQ(MarksShown("ss") + MarksShown("swap") + MarksShown("MegaWords"), 0);
    EXPECT_EQ(Answered("sticker", 1).size(), 1u);
}

}  // namespace
