// A word played through the word scene with the pointer: clapping answered right and wrong, the
// word's finish with its celebration and the next word, the level's last word leaving for the
// hub, resuming after a restart, the tutorial shown once, and what bad content does.
#include <gmock/gmock.h>

#include <algorithm>

#include "Submodules/QDL_WB/tests/PlayFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Text.h"
#include "engine/store/Files.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;
using ::testing::ElementsAre;
using ::testing::SizeIs;

namespace {

// The words of a level of the sample content, as the document lists them.
std::vector<JsonWord> LevelWords(int stage, int level) {
    // Read from the source folder, not from the Temp() content folder where the
    // unreadable-document test damages files, so the words expected by a test are those of the
    // sample content itself.
    auto text = Engine::Store::Files::Read(SourceDir() + Engine::Format("/content/Assets/Submodules/QDL_WB/Resources_moved/stage{0}.json", stage));
    auto doc = Engine::Json::FromJson<JsonLevels>(text ? *text : "");
    if (doc)
        for (const auto& l : doc->levels)
            if (l.level == level) return l.word_list;
    // ADD_FAILURE fails the test without returning from the function, which an ASSERT could not do
    // in a function that returns a value. The empty list that follows is why the callers assert
    // the list's size before they index into it.
    ADD_FAILURE() << "no level " << level << " in stage " << stage;
    return {};
}

// A missing object or a missing Text component reads as an empty string, so a RunUntil that
// compares this text keeps waiting while the scene is still being built instead of dereferencing
// null.
std::string ProgressText() {
    auto* o = Engine::GameObject::Find("ProgressBarContainer/ProgressBar/Text");
    auto* t = o ? o->GetComponent<Engine::Ui::Text>() : nullptr;
    return t ? t->text() : std::string();
}

// The celebration copies in the open scenes.
int Celebrations() {
    int n = 0;
    Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
        // A copy counts when it has no parent, its name begins with "Stage" (rfind from position 0
        // is a prefix test) and contains "(Clone)". "SoundOptions2(Clone)" fails the prefix test
        // and is not counted.
        if (o.parent() == nullptr && o.name().rfind("Stage", 0) == 0 && o.name().find("(Clone)") != std::string::npos) ++n;
        return true;
    }, false);
    return n;
}

class WordFlowTest : public PlayTest {};

// Follows one clapping question through its states: locked during the introduction, a first
// mistake that pauses the clap timer, a second that does not, and the right answer that stops it
// for good. The order matters, because the first mistake is treated differently from later ones.
TEST_F(WordFlowTest, StageTwoClappingCountsEachWrongAnswerAndTheRightOneOpensTheBars) {
    // The arguments are the stage played, the learner's own stage, the level and the chosen sound.
    SignIn(2, 2, 1, "sh");
    Prefs().SetInt("tutorial1", 1);  // the tutorial has been seen on this device
    OpenWordScene();
    const JsonWord* word = JSONReader::CurrentWord();
    ASSERT_NE(word, nullptr);
    ASSERT_TRUE(word->claps == 1 || word->claps == 2) << "stage 2 offers the answers 1 and 2";
    const std::string right = Engine::Format("ClapButton_{0}", word->claps);
    // With two answers, 3 minus the right one is the wrong one: 1 clap gives ClapButton_2, 2 claps
    // give ClapButton_1. The assertion above keeps a word with more claps from producing a button
    // name that makes no sense.
    const std::string wrong = Engine::Format("ClapButton_{0}", 3 - word->claps);
    // The reference is valid as long as this scene stays loaded. A test that moves on to the next
    // word has to fetch the score keeper again, since the scene is loaded anew for every word.
    auto& scoring = *Scoring();

    // Zov introduces the word first: nothing can be pressed while she speaks.
    ASSERT_TRUE(Player().RunUntil([] { return ZovSpeaks(); }, 5));
    EXPECT_FALSE(Interactable(right));

    // The first mistake is counted at once, then both the timer and the buttons are held. They
    // must come back together: the wait below ends when the button is free, and the timer has to
    // be running by then.
    Press(wrong);
    EXPECT_EQ(scoring.numClapMistakes, 1);
    EXPECT_FALSE(scoring.clapTimer.IsRunning()) << "the clap time stands still during the incorrect sound";
    EXPECT_FALSE(Interactable(right));
    ASSERT_TRUE(Player().RunUntil([&] { return Interactable(right); }, 5));
    EXPECT_TRUE(scoring.clapTimer.IsRunning());

    Press(wrong);  // a later mistake: Zov's mistake line and the word, the clap time running on
    EXPECT_EQ(scoring.numClapMistakes, 2);
    EXPECT_TRUE(scoring.clapTimer.IsRunning());
    Player().RunFrames(3);
    EXPECT_TRUE(ZovSpeaks());

    // The count staying at 2 shows that the right answer is not booked as a mistake, and the
    // stopped timer fixes the clap time that is compared again at the end.
    Press(right);
    EXPECT_EQ(scoring.numClapMistakes, 2);
    EXPECT_FALSE(scoring.clapTimer.IsRunning());
    // Kept as a copy so that the last check can show that another second of play adds nothing to
    // it.
    const auto clapTime = scoring.clapTimer.Elapsed();
    EXPECT_GT(clapTime.TotalSeconds(), 0.0);
    ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("SoundOptions2(Clone)") != nullptr; }, 10)) << log_.Dump();
    EXPECT_EQ(Engine::GameObject::Find("ClapOptions_2(Clone)"), nullptr);
    // Bars are numbered from 1. The loop proves that the expected ones exist, and the tag count
    // after it proves there are no more: a word of 2 claps needs ClapBar_1 and ClapBar_2 and must
    // not have a third.
    for (int k = 1; k <= word->claps; ++k)
        EXPECT_NE(Engine::GameObject::Find(Engine::Format("ClapBarContainer/ClapBar_{0}", k)), nullptr) << k;
    EXPECT_EQ(Engine::GameObject::FindGameObjectsWithTag("ClapBar").size(), static_cast<std::size_t>(word->claps));
    Player().RunFor(1);
    EXPECT_EQ(scoring.clapTimer.Elapsed(), clapTime) << "the clap time stays stopped after the right answer";
}

TEST_F(WordFlowTest, OnStageTwoEachSoundsFirstWordPlaysTheFirstWordInstructions) {
    // Two sounds in the level; the learner chose the second, whose first word is not the
    // level's first.
    UseWordDocument(2, "{\"level\":1,\"active_keys\":[\"sh\",\"ch\",\"i\",\"p\"],\"word_list\":[" +
                           Word(0, "ship", "211", "[\"sh\",\"i\",\"p\"]", "[\"CD_BEG\",\"SV_COM\",\"C_END\"]", "sh") + "," +
                           Word(1, "chip", "211", "[\"ch\",\"i\",\"p\"]", "[\"CD_BEG\",\"SV_COM\",\"C_END\"]", "ch") + "]}");
    SignIn(2, 2, 1, "ch");
    Prefs().SetInt("tutorial1", 1);
    OpenWordScene();
    // "chip" stands at index 1 of the level's list and is the first word for "ch". With no stored
    // index the play starts there, not at index 0, which belongs to "sh".
    ASSERT_EQ(JSONReader::SubLevel(), 1);
    Press("ClapButton_1");
    // Plays the counting and coding steps and stops short of the spelling, so the instruction for
    // the spelling can still be waited for.
    CountAndCode();
    // Up to the spelling, once Zov has said what to do there.
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
    std::vector<std::string> heard;
    // The list of played clips exists on the headless media back-end. With another back-end the
    // list stays empty and the expectations below fail rather than pass unnoticed.
    if (auto* media = dynamic_cast<Engine::Media::HeadlessMedia*>(&Engine::Media::Backend()))
        for (const auto& play : media->audioPlays()) heard.push_back(play.clip);
    // True when at least one clip played so far contains at least one of the given parts. Matching
    // on parts of the name leaves out folders and endings; for counting, either of two clips is
    // accepted.
    auto any = [&](std::initializer_list<const char*> parts) {
        return std::any_of(heard.begin(), heard.end(), [&](const std::string& clip) {
            return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return clip.find(part) != std::string::npos; });
        });
    };
    EXPECT_TRUE(any({"claps can you hear"})) << "clapping";
    EXPECT_TRUE(any({"zov_reaction_sounds_say", "sounds in clap_instruction"})) << "counting";
    EXPECT_TRUE(any({"coding_instruction"})) << "coding";
    EXPECT_TRUE(any({"adding letters_instruction"})) << "spelling";
}

TEST_F(WordFlowTest, OnStageTwoTheChosenSoundsLastWordEndsTheLevelForThatSound) {
    // Three sounds in the level; the learner plays the middle one, "ch".
    auto word = [](int id, const char* text, const char* first, const char* category, const char* sound) {
        // The last letter is picked from the fourth character: "chip" gives ["ch","i","p"] and
        // "chin" gives ["ch","i","n"]. Any other ending would also become "n", so a new word here
        // must have four letters and end in p or n.
        return Word(id, text, "211", Engine::Format("[\"{0}\",\"i\",\"{1}\"]", first, text[3] == 'p' ? "p" : "n"),
                    Engine::Format("[\"{0}\",\"SV_COM\",\"C_END\"]", category), sound);
    };
    struct Case {
        const char* name;
        std::vector<std::string> words;  // the level's word records
        // Optional, because an index of 0 that is stored differs from no index at all. The check
        // on the log's warning also relies on this difference.
        std::optional<int> stored;       // the sound's stored word index, if any
        int first;                       // the sound's first word, where the play starts
        int last;                        // the sound's last word
    };
    // In the third case the stored index 3 is a real word of the level, "thin", but belongs to
    // "th". The play has to fall back to index 1, the first word of "ch".
    const Case cases[] = {
        {"a sound of one word, nothing stored yet",
         {word(0, "ship", "sh", "CD_BEG", "sh"), word(1, "chip", "ch", "CD_BEG", "ch"), word(2, "thin", "th", "CD_BEG", "th")},
         std::nullopt, 1, 1},
        {"a sound of two words, nothing stored yet",
         {word(0, "ship", "sh", "CD_BEG", "sh"), word(1, "chip", "ch", "CD_BEG", "ch"), word(2, "chin", "ch", "CD_BEG", "ch"),
          word(3, "thin", "th", "CD_BEG", "th")},
         std::nullopt, 1, 2},
        {"a stored index past the sound's words",
         {word(0, "ship", "sh", "CD_BEG", "sh"), word(1, "chip", "ch", "CD_BEG", "ch"), word(2, "chin", "ch", "CD_BEG", "ch"),
          word(3, "thin", "th", "CD_BEG", "th")},
         3, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the program is restarted and the scene counts are
        // cleared; otherwise the single opening of RewardScene expected below would include that
        // of an earlier case.
        RestartProgram();
        openings_.Clear();
        std::string list;
        for (const auto& w : c.words) list += (list.empty() ? "" : ",") + w;
        UseWordDocument(2, "{\"level\":1,\"active_keys\":[\"sh\",\"ch\",\"th\",\"i\",\"p\",\"n\"],\"word_list\":[" + list + "]}");
        SignIn(2, 2, 1, "ch");
        Prefs().SetInt("tutorial1", 1);
        // The key holds user, stage, level and sound. On stage 1 the same key ends after the
        // level, as in "amy.LastLevel.1.1".
        if (c.stored) Prefs().SetInt("amy.LastLevel.2.1.ch", *c.stored);
        // Cleared just before the scene opens, so the warnings counted at the end come from this
        // play and not from the set-up.
        log_.Clear();
        OpenWordScene();
        // For the words 1 to 2 this runs twice: after word 1 the scene loads again with 2 stored,
        // after word 2 nothing is awaited here, because the level is over for the sound. A sound
        // of one word runs once without a reload.
        for (int expected = c.first; expected <= c.last; ++expected) {
            // Driver() is tested before use because there may be none while one scene is replaced
            // by the next.
            ASSERT_TRUE(Player().RunUntil([] { return Driver() && Driver()->ready; }, 10)) << log_.Dump();
            ASSERT_EQ(JSONReader::SubLevel(), expected);
            Press("ClapButton_1");
            CountCodeAndSpell();
            if (expected < c.last) {
                ASSERT_TRUE(RunUntilSceneLoads("Stage1_scene", 20)) << log_.Dump();
                EXPECT_EQ(Prefs().GetInt("amy.LastLevel.2.1.ch"), expected + 1);
            }
        }
        // The sound's last word ends the level for the sound: the hub has its stars.
        ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 20)) << log_.Dump();
        EXPECT_EQ(openings_("RewardScene"), 1);
        // On stage 2 the mark for a played level includes the sound, here "ch", so finishing one
        // sound does not mark the others. The stage 1 mark, "amy.PlayedS1L1WB", has no such part.
        EXPECT_EQ(Prefs().GetInt("amy.PlayedS2L1SchWB"), 1);
        EXPECT_EQ(Prefs().GetInt("amy.LastLevel.2.1.ch"), c.first) << "the sound's next play starts at its first word";
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().WBLevelScore, 4);
        ASSERT_FALSE(Uploads().empty());
        EXPECT_EQ(Uploads().back()["game_score"], "4");
        ASSERT_THAT(ScoreFiles(), SizeIs(1));
        // The record holds the words of the chosen sound and not the whole level: first 1 and last
        // 2 give 2 words, although the level has 4.
        EXPECT_THAT(ReadScore(ScoreFiles()[0]).words, SizeIs(c.last - c.first + 1));
        const auto outside = std::count_if(log_.Entries().begin(), log_.Entries().end(), [](const auto& entry) {
            return entry.text.find("lies outside the words") != std::string::npos;
        });
        // Checks both directions: the warning must appear when an index was stored and must not
        // appear otherwise. This works because the one stored index lies outside the sound's
        // words; a case with a valid stored index would need its own expectation.
        EXPECT_EQ(outside > 0, c.stored.has_value()) << log_.Dump();
        // The next case expects exactly one score file and no stored index or tutorial mark, so
        // files and preferences are removed. DeleteAll also drops the signed-in name, which has to
        // be put back.
        for (const auto& name : ScoreFiles()) fs::remove(Data() / "amy" / name);
        Prefs().DeleteAll();
        Prefs().SetString("CurrentUsername", "amy");
    }
}

TEST_F(WordFlowTest, AFinishedWordIsMarkedCelebratedSavedAndTheNextWordOpens) {
    SignIn(1, 1, 1);
    const auto words = LevelWords(1, 1);
    ASSERT_GE(words.size(), 2u);
    OpenWordScene();
    EXPECT_EQ(Driver()->subLevel, 0);
    EXPECT_EQ(Engine::GameObject::Find("ClapOptions_2(Clone)"), nullptr) << "stage 1 has no clapping";
    ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("ClapBarContainer/ClapBar_1") != nullptr; }, 2));
    EXPECT_EQ(ProgressText(), Engine::Format("0 of {0}", static_cast<int>(words.size())));

    // Plays the word through to its end, which starts the celebration. The checks that follow are
    // made while the celebration is on screen, before the scene is loaded again.
    CountCodeAndSpell();
    ASSERT_TRUE(Player().RunUntil([] { return Celebrations() == 1; }, 5)) << log_.Dump();
    EXPECT_EQ(Prefs().GetInt("amy.WB.1.1.0"), 1);
    EXPECT_EQ(ProgressText(), Engine::Format("1 of {0}", static_cast<int>(words.size())));
    // The word is saved, uploaded and the next word's place stored before its celebration.
    ASSERT_THAT(ScoreFiles(), SizeIs(1));
    // A prefix test: the name is compared up to the minutes, because what follows depends on how
    // long the word took to play.
    EXPECT_EQ(ScoreFiles()[0].rfind("WordBuildingScore_1.1.12-26-2026_09-00-", 0), 0u) << ScoreFiles()[0];
    EXPECT_THAT(WordsOf(ReadScore(ScoreFiles()[0])), ElementsAre(words[0].word));
    ASSERT_THAT(Uploads(), SizeIs(1));
    // An upload goes out for this word too, but its score stays "0" until the level's last word is
    // finished.
    EXPECT_EQ(Uploads()[0]["game_score"], "0");
    EXPECT_EQ(Prefs().GetInt("amy.LastLevel.1.1"), 1);

    ASSERT_TRUE(RunUntilSceneLoads("Stage1_scene", 15)) << log_.Dump();
    // Still one file and one upload after the scene change, so the word was saved once, before the
    // celebration, and not a second time on leaving.
    EXPECT_THAT(ScoreFiles(), SizeIs(1));
    EXPECT_THAT(Uploads(), SizeIs(1));
    // The loaded scene has a new driver. Its word index and the reader's current word are read
    // once it reports ready.
    ASSERT_TRUE(Player().RunUntil([] { return Driver() && Driver()->ready; }, 5));
    EXPECT_EQ(Driver()->subLevel, 1);
    EXPECT_EQ(JSONReader::CurrentWord()->word, words[1].word);
}

// The learner signs in with a sound although stage 1 does not play by sounds. The level must go on
// as usual: a score of "0", the next index 1 under the key without a sound, and the word scene
// again instead of the hub.
TEST_F(WordFlowTest, ASoundChosenOnStageTwoEarlierDoesNotEndAStageOneLevelAtItsFirstWord) {
    SignIn(1, 1, 1, "sh");
    Prefs().SetInt("tutorial0", 1);
    OpenWordScene();
    CountCodeAndSpell();
    ASSERT_TRUE(RunUntilSceneLoads("Stage1_scene", 20)) << log_.Dump();
    ASSERT_THAT(Uploads(), SizeIs(1));
    EXPECT_EQ(Uploads()[0]["game_score"], "0") << "no stars before the level's last word";
    EXPECT_EQ(Prefs().GetInt("amy.LastLevel.1.1"), 1);
}

TEST_F(WordFlowTest, TheLevelsLastWordSavesTheStarsAndLeavesForTheHub) {
    struct Case {
        const char* name;
        // The learner's own stage, while the stage played is 1 in both cases. Equal stages lead to
        // RewardScene, different ones to GameEndScreen.
        int activeStage;
        const char* scene;
    } cases[] = {
        {"a learner on her own stage", 1, "RewardScene"},
        {"a learner on another stage", 2, "GameEndScreen"},
    };
    const auto words = LevelWords(1, 1);
    ASSERT_FALSE(words.empty());
    const int last = static_cast<int>(words.size()) - 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openings_.Clear();
        SignIn(1, c.activeStage, 1);
        // Storing the last index lets one played word finish the whole level: a list of 5 words
        // starts at index 4.
        Prefs().SetInt("amy.LastLevel.1.1", last);
        OpenWordScene();
        CountCodeAndSpell();
        ASSERT_TRUE(Player().RunUntil([&] { return ActiveScene() == c.scene; }, 20)) << log_.Dump();
        EXPECT_EQ(openings_(c.scene), 1);
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "WB");
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().WBLevelScore, 4) << "no mistakes: three stars and a diamond";
        EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1WB"), 1);
        EXPECT_EQ(Prefs().GetInt("amy.LastLevel.1.1"), 0) << "the next play starts at the first word";
        ASSERT_FALSE(Uploads().empty());
        // The last upload is checked, not the number of uploads, because the program is not
        // restarted between these cases and earlier uploads may still be listed.
        EXPECT_EQ(Uploads().back()["game_score"], "4");
        // Removes the played mark and the stored index, so the next case cannot pass on values
        // left by this one. The user name goes with them and is set again.
        Prefs().DeleteAll();
        Prefs().SetString("CurrentUsername", "amy");
    }
}

TEST_F(WordFlowTest, HomePressedDuringAWordsCelebrationKeepsTheWordAndOpensTheNextOneLater) {
    SignIn(1, 1, 1);
    const auto words = LevelWords(1, 1);
    ASSERT_GE(words.size(), 2u);
    OpenWordScene();
    CountCodeAndSpell();
    ASSERT_TRUE(Player().RunUntil([] { return Celebrations() == 1; }, 5)) << log_.Dump();
    // Set beforehand so that the empty value expected after Home shows that leaving really clears
    // it, and not that it was never set.
    Quendle::Container::GlobalData::Instance().LastPlayedGame = "WB";
    Press("HomeButton");
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 2)) << log_.Dump();

    EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "") << "the level was not finished";
    EXPECT_FALSE(Prefs().HasKey("amy.PlayedS1L1WB"));
    EXPECT_EQ(Prefs().GetInt("amy.WB.1.1.0"), 1);
    ASSERT_THAT(ScoreFiles(), SizeIs(1));
    EXPECT_THAT(WordsOf(ReadScore(ScoreFiles()[0])), ElementsAre(words[0].word));
    ASSERT_THAT(Uploads(), SizeIs(1));
    EXPECT_EQ(Uploads()[0]["game_score"], "0");

    // Back in the level: the next word, in the same attempt.
    OpenWordScene();
    EXPECT_EQ(Driver()->subLevel, 1);
    EXPECT_EQ(JSONReader::CurrentWord()->word, words[1].word);
    CountCodeAndSpell();
    ASSERT_TRUE(RunUntilSceneLoads("Stage1_scene", 15)) << log_.Dump();
    // One file holding both words shows that the second visit continued the attempt instead of
    // starting a new one.
    ASSERT_THAT(ScoreFiles(), SizeIs(1));
    EXPECT_THAT(WordsOf(ReadScore(ScoreFiles()[0])), ElementsAre(words[0].word, words[1].word));
}

// The counterpart of leaving after an earlier word: here the level is already complete, so Home
// must not interrupt the way to RewardScene or clear the result that the hub is to show.
TEST_F(WordFlowTest, HomePressedDuringTheLastWordsCelebrationLosesNothingOfTheLevel) {
    const auto words = LevelWords(1, 1);
    ASSERT_FALSE(words.empty());
    SignIn(1, 1, 1);
    Prefs().SetInt("amy.LastLevel.1.1", static_cast<int>(words.size()) - 1);
    OpenWordScene();
    CountCodeAndSpell();
    ASSERT_TRUE(Player().RunUntil([] { return Celebrations() == 1; }, 5)) << log_.Dump();

    // Home is held off; the level's result is stored already.
    ASSERT_TRUE(Input().Click("HomeButton"));
    Player().RunFrames(3);
    EXPECT_EQ(ActiveScene(), "Stage1_scene");
    auto& hub = Quendle::Container::GlobalData::Instance();
    EXPECT_EQ(hub.LastPlayedGame, "WB");
    EXPECT_EQ(hub.WBLevelScore, 4);
    EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1WB"), 1);
    EXPECT_EQ(Prefs().GetInt("amy.LastLevel.1.1"), 0);
    // Levels and scores are indexed from 0, so this is the first score of level 1 in the hub's own
    // record, which must agree with the upload.
    EXPECT_EQ(Quendle::Container::User::Instance().GameScoreData->levels[0].scores[0], 4);
    ASSERT_THAT(ScoreFiles(), SizeIs(1));
    EXPECT_GT(ReadScore(ScoreFiles()[0]).game_percent, 0.0);
    ASSERT_FALSE(Uploads().empty());
    EXPECT_EQ(Uploads().back()["game_score"], "4");

    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 10)) << log_.Dump();
    // Checked after the hub scene has opened, so a Home press that was merely delayed until after
    // the celebration would be noticed too.
    EXPECT_EQ(openings_("GameSelectStage1"), 0);
}

TEST_F(WordFlowTest, ALevelLeftMidwayGoesOnAtItsNextWordAfterARestart) {
    SignIn(1, 1, 1);
    const auto words = LevelWords(1, 1);
    // Three words are needed because two are played: after the second, the word scene must load
    // again, which happens only if another word is left.
    ASSERT_GE(words.size(), 3u);
    OpenWordScene();
    CountCodeAndSpell();
    ASSERT_TRUE(RunUntilSceneLoads("Stage1_scene", 15));

    // What carries over must come from the preferences and the score file: the index 1 for the
    // second word, the progress "1 of" the level's words, and the attempt's first word.
    RestartProgram();  // the program is closed on the second word and started again
    SignIn(1, 1, 1);
    OpenWordScene();
    EXPECT_EQ(Driver()->subLevel, 1);
    ASSERT_TRUE(Player().RunUntil([&] { return ProgressText() == Engine::Format("1 of {0}", static_cast<int>(words.size())); }, 2));
    CountCodeAndSpell();
    ASSERT_TRUE(RunUntilSceneLoads("Stage1_scene", 15));
    ASSERT_THAT(ScoreFiles(), SizeIs(1)) << "the attempt goes on in its file";
    EXPECT_THAT(WordsOf(ReadScore(ScoreFiles()[0])), ElementsAre(words[0].word, words[1].word));
    EXPECT_EQ(Prefs().GetInt("amy.LastLevel.1.1"), 2);
}

// The tutorial mark is deliberately not set here, unlike in the other stage 2 tests, so the first
// opening shows the panel and the second must not.
TEST_F(WordFlowTest, TheClappingTutorialPlaysOnceOnTheDevice) {
    SignIn(2, 2, 1, "sh");
    OpenWordScene();
    auto panelShown = [] {
        auto* p = Engine::GameObject::Find("TutorialCanvas/TutorialPanel");
        return p != nullptr;
    };
    ASSERT_TRUE(Player().RunUntil(panelShown, 5)) << log_.Dump();
    // The mark is already stored while the panel is showing, so it does not depend on the video
    // being watched to the end.
    EXPECT_EQ(Prefs().GetInt("tutorial1"), 1);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the game stands still under the video";
    EXPECT_FALSE(Input().IsShown("ClapButton_1"));
    // Nothing is pressed: the panel has to close by itself, and the time scale must return to 1,
    // or the game under it would stay frozen.
    ASSERT_TRUE(Player().RunUntil([&] { return !panelShown(); }, 10));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(Player().RunUntil([&] { return Input().IsShown("ClapButton_1"); }, 2));

    // The word again (the level left and opened again): no tutorial this time.
    OpenWordScene();
    bool shown = false;
    // Looks after every single frame, up to 300, so a panel that appears only briefly is caught.
    // The loop ends at the first sighting.
    for (int frame = 0; frame < 300 && !shown; ++frame) {
        Player().RunFrame();
        shown = panelShown();
    }
    EXPECT_FALSE(shown);
}

using BadContentTest = PlayTest;

TEST_F(BadContentTest, AWordWithoutPictureOrSoundPlaysOnWithOneWarningEach) {
    UseWordDocument(1, "{\"level\":1,\"active_keys\":[\"s\",\"a\",\"t\"],\"word_list\":[" +
                    Word(0, "sat", "111", "[\"s\",\"a\",\"t\"]", "[\"C_BEG\",\"SV_COM\",\"C_END\"]", "", 1, "gone/sat.wav") + "]}");
    SignIn(1, 1, 1);
    Prefs().SetInt("tutorial0", 1);
    OpenWordScene();
    EXPECT_FALSE(Input().IsShown("WordImage")) << "no picture to show";
    // The bar of a one-clap word says the word: twice, with nothing to play.
    for (int tap = 0; tap < 2; ++tap) {
        // Waits until Zov is silent and the bar exists, since a tap before that would not be a
        // fair request for the word.
        ASSERT_TRUE(Player().RunUntil([] { return !ZovSpeaks() && Engine::GameObject::Find("ClapBar_1"); }, 10));
        ASSERT_TRUE(Input().Click("ClapBar_1"));
        Player().RunFor(1);
    }
    CountCodeAndSpell();
    // A level of one word: its only word is also its last, and its bar is full when it is done.
    ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("ProgressBar/FullStar") != nullptr; }, 5));
    EXPECT_EQ(ProgressText(), "1 of 1");
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 20)) << log_.Dump();
    EXPECT_EQ(log_.Count("Missing word picture \"pic/sat.png\": going on without it"), 1);
    EXPECT_EQ(log_.Count("Missing clip \"gone/sat.wav\": going on without it"), 1);
    EXPECT_EQ(Quendle::Container::GlobalData::Instance().WBLevelScore, 4);
}

TEST_F(BadContentTest, ALevelWithoutWordsGoesBackToTheMenuWithAnError) {
    UseWordDocument(1, "{\"level\":1,\"active_keys\":[],\"word_list\":[]}");
    SignIn(1, 1, 1);
    // The scene is loaded directly, because what counts here is the way back to the menu and not a
    // scene that is ready to play.
    ASSERT_NE(Player().LoadScene("Stage1_scene"), nullptr);
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 5)) << log_.Dump();
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "Word Builder has no word to play at stage 1 level 1: back to the menu"));
    EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "");
}

// Damages or removes one document per case and expects the same outcome: an error naming the
// document, a second one about going back, the menu scene, and no trace of a played game.
TEST_F(BadContentTest, ADocumentThatCannotBeReadGoesBackToTheMenuWithTheGamesError) {
    struct Case {
        const char* document;
        const char* text;  // the document's new content; none: the document is gone
        const char* error;
    };
    const Case cases[] = {
        {"stage1.json", "{\"stage\": 1, \"levels\": [", "The word document of stage 1 cannot be read"},
        {"stage1.json", nullptr, "Failed to load the word document"},
        {"keyboard_stage1.json", "[\"not\", \"a keyboard\"]", "The keyboard document of stage 1 cannot be read"},
        {"keyboard_stage1.json", nullptr, "No keyboard document for stage 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.document) + (c.text ? ": unreadable" : ": missing"));
        RestartProgram();
        // Sets up a word document that can be read before the case's change is made, so the
        // stage1.json damage of an earlier case does not carry over into the keyboard cases.
        UseWordDocument(1, "{\"level\":1,\"active_keys\":[\"s\",\"a\",\"t\"],\"word_list\":[" +
                               Word(0, "sat", "111", "[\"s\",\"a\",\"t\"]", "[\"C_BEG\",\"SV_COM\",\"C_END\"]", "", 1) +
                               "]}");
        const auto file = Temp() / "content/Assets/Submodules/QDL_WB/Resources_moved" / c.document;
        // A null text stands for a removed document, any other text replaces its content. The
        // assertion stops the test if the file cannot be written, as the case would then run on
        // the good document.
        if (c.text) ASSERT_TRUE(Engine::Store::Files::WriteAtomic(file, c.text));
        else fs::remove(file);
        SignIn(1, 1, 1);
        // A value from another game, so the empty string expected below proves that the failed
        // start cleared it.
        Quendle::Container::GlobalData::Instance().LastPlayedGame = "MM";
        log_.Clear();
        ASSERT_NE(Player().LoadScene("Stage1_scene"), nullptr);
        EXPECT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 5)) << log_.Dump();
        EXPECT_TRUE(log_.ContainsSubstring(c.error)) << log_.Dump();
        // Either message is accepted, because the cases fail at different points: without words to
        // play, or without a keyboard for the stage.
        EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "Word Builder has no word to play at stage 1 level 1: back to the menu") ||
                    log_.Contains(Engine::LogLevel::Error, "Word Builder cannot read the keyboard of stage 1: back to the menu"))
            << log_.Dump();
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "");
        // A start that fails must leave nothing behind: neither a score file nor an upload for a
        // word that was never played.
        EXPECT_THAT(ScoreFiles(), SizeIs(0));
        EXPECT_THAT(Uploads(), SizeIs(0));
    }
}

}  // namespace
