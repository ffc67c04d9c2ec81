// Saving a word: the attempt's score file, the mistake caps, the level's stars handed to the
// hub, the uploads and what a failed write reports.
#include <gmock/gmock.h>

#include <optional>

#include "Submodules/QDL_WB/tests/WordSceneFixture.h"
#include "_PROJECT/SceneTable.h"
#include "engine/core/Text.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Adds nothing to the scene fixture. It gives these tests a suite name of their own.
class SaveScoreTest : public WordSceneTest {};

// The file name carries the attempt's start, so it tells which step began the record. The five
// steps are saved at 09:00, 09:01, 09:02, 09:03 and 09:04. Steps two and three still land in the
// 09-00-00 file, while the fourth and fifth open files under their own minute.
TEST_F(SaveScoreTest, AnAttemptRunsThroughTheWordsOfASoundAndEachFirstWordBeginsANewOne) {
    SignIn(2, 2, 1, "sh");
    struct Step {
        const char* name;
        std::string sound;
        // Counts through the level and not within the sound: the first word of ch is 12, after the
        // twelve of sh. A new attempt therefore cannot be recognised by index 0 alone.
        int index;
        const char* file;  // where the record of the step is
        // What the record holds after the step, earlier words of the same attempt included.
        std::vector<std::string> words;
    } steps[] = {
        {"first word of sh: a new attempt", "sh", 0, "WordBuildingScore_2.1.sh.12-26-2026_09-00-00.json", {"ship"}},
        {"second word goes on", "sh", 1, "WordBuildingScore_2.1.sh.12-26-2026_09-00-00.json", {"ship", "shop"}},
        {"back to a later word after leaving", "sh", 5, "WordBuildingScore_2.1.sh.12-26-2026_09-00-00.json",
         {"ship", "shop", "shed"}},
        {"first word of ch", "ch", 12, "WordBuildingScore_2.1.ch.12-26-2026_09-03-00.json", {"chip"}},
        {"back to the first word of sh", "sh", 0, "WordBuildingScore_2.1.sh.12-26-2026_09-04-00.json", {"ship"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Set before the word starts, because the sound is part of both the file name and the
        // preference key that holds the attempt's start.
        Quendle::Container::User::Instance().ChosenSound = s.sound;
        auto& scoring = StartWord(s.index);
        Finish(scoring, false);
        auto record = ReadScore(s.file);
        EXPECT_EQ(WordsOf(record), s.words);
        EXPECT_EQ(record.sound_name, s.sound);
        EXPECT_EQ(record.stage, 2);
        EXPECT_EQ(record.level, 1);
        EXPECT_EQ(record.num_line, 14);  // the chosen sound's twelve digraphs and two "ck"
        // Keeps the attempts apart. With a standing clock the return to the first word of sh would
        // get the name of the first attempt again, and the two could not be told from each other.
        Player().clock().AdvanceSeconds(60);
    }
    // Five saves leave three files. The first sh attempt stays on disk beside the newer one.
    EXPECT_THAT(ScoreFiles(), ElementsAre("WordBuildingScore_2.1.ch.12-26-2026_09-03-00.json",
                                          "WordBuildingScore_2.1.sh.12-26-2026_09-00-00.json",
                                          "WordBuildingScore_2.1.sh.12-26-2026_09-04-00.json"));
    // One start time is kept per sound, so the new sh attempt has replaced 09:00:00 by 09:04:00,
    // and the one for ch is untouched.
    EXPECT_EQ(Prefs().GetString("WBLevelScoreDateTime_useramy.stage2.level1.soundsh"), "12/26/2026 09:04:00");
    EXPECT_EQ(Prefs().GetString("WBLevelScoreDateTime_useramy.stage2.level1.soundch"), "12/26/2026 09:03:00");
}

// Entries are matched by word within an attempt: the second save of "pin" takes the place of the
// first, and "sat" before it keeps its position.
TEST_F(SaveScoreTest, AWordSavedTwiceInOneAttemptReplacesItsEntry) {
    SignIn(1, 1, 1);
    Finish(StartWord(0), false);
    auto& again = StartWord(1);
    Finish(again, false);
    // Leaves exactly one mistake for the second save. The first save of the word had none, so the
    // two entries can be told apart below.
    again.numSpellMistakes.clear();
    again.incNumSpellingMistakes(0);
    Finish(again, false);  // the same word once more, say after a restart before the next word
    auto record = ReadScore("WordBuildingScore_1.1.12-26-2026_09-00-00.json");
    EXPECT_THAT(WordsOf(record), ElementsAre("sat", "pin"));
    // Three times for three sounds. Adding to the old entry instead of replacing it would give
    // six.
    EXPECT_EQ(record.words[1].per_key_time.size(), 3u);
    EXPECT_THAT(record.words[1].spelling_mistakes, ElementsAre("C_BEG"));
}

// Each wrong answer costs one point until the item's two are gone, and the recorded mistakes stop
// at the same cap. Codes missed 3, 0 and 1 times count as 2 + 0 + 1, so the score is 16 - 3 = 13.
TEST_F(SaveScoreTest, EachItemLosesAtMostItsTwoPoints) {
    SignIn(2, 2, 1, "sh");  // "ship": one clap, sounds sh i p coded 2 1 1, weight 2 + 2 + 6 + 6 = 16
    struct Case {
        const char* name;
        int claps;
        // A list may be shorter than the word has sounds: the items it leaves out had no wrong
        // answers.
        std::vector<int> countsOnClap1, codes, spelling;  // wrong answers per item
        int clapMistakes, countMistakes;
        // One entry per counted mistake, naming the code or category of the sound that was missed.
        // Three misses on sh, coded 2, give "2" twice.
        std::vector<std::string> codeMistakes, spellingMistakes;
        int score;
    } cases[] = {
        {"no mistakes", 0, {}, {}, {}, 0, 0, {}, {}, 16},
        {"three wrong clap answers", 3, {}, {}, {}, 2, 0, {}, {}, 14},
        {"three wrong counts on the clap", 0, {3}, {}, {}, 0, 2, {}, {}, 14},
        {"codes: three on sh, one on p", 0, {}, {3, 0, 1}, {}, 0, 0, {"2", "2", "1"}, {}, 13},
        {"spelling: three on sh, one on i", 0, {}, {}, {3, 1}, 0, 0, {}, {"CD_BEG", "CD_BEG", "SV_COM"}, 13},
        {"everything at once", 5, {4}, {2, 2, 2}, {2, 2, 2}, 2, 2, {"2", "2", "1", "1", "1", "1"},
         {"CD_BEG", "CD_BEG", "SV_COM", "SV_COM", "C_END", "C_END"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 0 begins a new attempt in each case, and the minute in between gives it a file of
        // its own.
        Player().clock().AdvanceSeconds(60);
        auto& scoring = StartWord(0);
        scoring.numClapMistakes = c.claps;
        // Claps are numbered from 1 here.
        for (int i = 0; i < (c.countsOnClap1.empty() ? 0 : c.countsOnClap1[0]); ++i) scoring.incNumSoundOptionsMistakes(1);
        // Sounds are numbered from 1 for the codes but from 0 for the spelling below, hence the +
        // 1 in this loop and none in the next.
        for (std::size_t s = 0; s < c.codes.size(); ++s)
            for (int i = 0; i < c.codes[s]; ++i) scoring.incNumCodeMistakes(static_cast<int>(s) + 1);
        for (std::size_t s = 0; s < c.spelling.size(); ++s)
            for (int i = 0; i < c.spelling[s]; ++i) scoring.incNumSpellingMistakes(static_cast<int>(s));
        Finish(scoring, false);
        const auto& word = scoring.saveScoreScript->wordScore;
        // The weight is what could be earned, so mistakes leave it alone.
        EXPECT_EQ(word.word_weight, 16);
        EXPECT_EQ(word.num_clap_mistakes, c.clapMistakes);
        EXPECT_EQ(word.num_sound_options_mistakes, c.countMistakes);
        EXPECT_EQ(word.sound_code_mistakes, c.codeMistakes);
        EXPECT_EQ(word.spelling_mistakes, c.spellingMistakes);
        EXPECT_EQ(word.word_score, c.score);
    }
}

TEST_F(SaveScoreTest, TheLastWordHandsTheStarsToTheHubAndEveryWordIsUploaded) {
    auto& user = SignIn(1, 1, 1);
    auto& first = StartWord(0);
    // The clock has moved on by the time of the save, which is why the record is found under
    // 09-00-02 and not 09-00-00.
    Player().RunFor(2.0);  // the word takes two seconds
    first.wordBuildingTimer.Start();
    // The other two sounds' timers are never started, so their times stay at zero in the record.
    first.perSoundTimer[0].Start();
    Player().RunFor(0.5);
    Finish(first, false);
    EXPECT_EQ(Quendle::Container::GlobalData::Instance().WBLevelScore, 0);
    EXPECT_EQ(user.GameScoreData->levels[0].scores[0], 0);  // stars only after the last word

    auto& last = StartWord(11);
    last.incNumSpellingMistakes(1);
    last.incNumSpellingMistakes(1);  // 6 of 8, so 14 of 16 over the level: 0.875
    Finish(last, true);

    auto record = ReadScore("WordBuildingScore_1.1.12-26-2026_09-00-02.json");
    EXPECT_THAT(WordsOf(record), ElementsAre("sat", "sap"));
    // Taken over the words in the record: (8 + 6) / (8 + 8). The ten words of the level that were
    // skipped do not lower it.
    EXPECT_DOUBLE_EQ(record.game_percent, 0.875);
    EXPECT_EQ(record.sound_name, "");
    // This total and the next describe the whole level, not the two words saved: twelve words of
    // three sounds make 36, with one short vowel in each.
    EXPECT_EQ(record.num_button, 36);
    EXPECT_EQ(record.num_SV_COM, 12);
    const auto& sat = record.words[0];
    EXPECT_EQ(sat.overall_time, "00:00:02.50");  // two seconds, then half a second of spelling
    EXPECT_EQ(sat.clap_time, "00:00:00.00");     // stage 1 has no clapping
    EXPECT_EQ(sat.code_weight, 0);
    EXPECT_EQ(sat.word_building_time, "00:00:00.50");
    EXPECT_THAT(sat.per_key_time, ElementsAre("00:00:00.50", "00:00:00.00", "00:00:00.00"));
    // Stage 1 has neither claps nor codes to score, which leaves 2 for the count and 3 x 2 for the
    // spelling.
    EXPECT_EQ(sat.word_weight, 8);

    EXPECT_EQ(Quendle::Container::GlobalData::Instance().WBLevelScore, 4);
    EXPECT_EQ(user.GameScoreData->levels[0].scores, (std::vector<int>{4, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Engine::Store::Files::IsFile(Data() / "amy" / "stage1" / "GameScoreData.dat"));

    auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0]["game"], "game_wb");
    // A word before the last is uploaded with no stars yet.
    EXPECT_EQ(uploads[0]["game_score"], "0");
    EXPECT_EQ(uploads[1]["game_score"], "4");
    EXPECT_EQ(uploads[1]["header Authorization"], "Bearer tok");
    auto file = Engine::Store::Files::Read(Data() / "amy" / "WordBuildingScore_1.1.12-26-2026_09-00-02.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(uploads[1]["details"], *file);  // the upload carries the file's very text
    // The first upload keeps the record as it stood then, with one word, although the file has
    // since grown to two.
    auto firstDetails = Engine::Json::FromJson<LevelScore>(uploads[0]["details"]);
    ASSERT_TRUE(firstDetails);
    EXPECT_THAT(WordsOf(*firstDetails), ElementsAre("sat"));
    std::vector<std::string> order;
    // Read from the raw request, since looking fields up by name would not show their order.
    for (const auto& f : Http().Requests().back().form) order.push_back(f.name);
    EXPECT_THAT(order, ElementsAre("game", "game_score", "details"));
    EXPECT_FALSE(Engine::Store::Files::Exists(Data() / "Queue.dat"));  // both went through
}

// The played stage must be the learner's own for the score to leave the attempt's file. Here the
// two differ, so the queue stays absent too: nothing was even tried and put off.
TEST_F(SaveScoreTest, AnotherStageThanTheLearnersOwnIsNeitherUploadedNorRecorded) {
    auto& user = SignIn(1, 3, 1);  // his own stage is 3; he plays stage 1
    Finish(StartWord(0), false);
    Finish(StartWord(11), true);
    EXPECT_THAT(Uploads(), IsEmpty());
    EXPECT_EQ(user.GameScoreData->levels[0].scores[0], 0);
    EXPECT_FALSE(Engine::Store::Files::Exists(Data() / "amy" / "stage1" / "GameScoreData.dat"));
    EXPECT_FALSE(Engine::Store::Files::Exists(Data() / "Queue.dat"));
    // The attempt's own file and the stars of the level end are kept all the same.
    EXPECT_THAT(WordsOf(ReadScore("WordBuildingScore_1.1.12-26-2026_09-00-00.json")), ElementsAre("sat", "sap"));
    EXPECT_EQ(Quendle::Container::GlobalData::Instance().WBLevelScore, 4);
}

// The log has to tell the truth about the file, while savedToDB and the upload come out the same
// whether or not the write worked.
TEST_F(SaveScoreTest, ScoreSavedIsLoggedOnlyAfterAWriteThatSucceeded) {
    struct Case {
        const char* name;
        std::string user;
        bool blockFolder;
    } cases[] = {
        {"written", "amy", false},
        {"a name that cannot be a folder", "../evil", false},
        {"the user's folder is a file", "amy", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignIn(1, 1, 1);
        // Replaces the name after signing in, so that the folder is derived from the name under
        // test.
        Prefs().SetString("CurrentUsername", c.user);
        if (c.blockFolder) {
            // The case before has removed the data folder, so it is made again before a plain file
            // takes the place of the user's folder.
            ASSERT_TRUE(Engine::Store::Files::CreateFolders(Data()));
            ASSERT_TRUE(Engine::Store::Files::WriteAtomic(Data() / "amy", "not a folder"));
        }
        auto& scoring = StartWord(0);
        Engine::LogCapture log;
        Finish(scoring, false);
        bool written = !c.blockFolder && c.user == "amy";
        EXPECT_EQ(log.ContainsSubstring("Score Saved: "), written) << log.Dump();
        EXPECT_EQ(log.ContainsSubstring("Saving didn't work: "), !written) << log.Dump();
        EXPECT_TRUE(scoring.saveScoreScript->savedToDB);
        // Where "../evil" would end up if it were joined to the data folder: right beside it.
        EXPECT_FALSE(Engine::Store::Files::Exists(Data().parent_path() / "evil"));
        EXPECT_EQ(Uploads().size(), 1u);  // the upload does not depend on the file
        // The count of one above is per case, so the requests must not add up.
        Http().ClearRequests();
        std::error_code error;
        // Clears the file standing in for the folder as well. The error code form does not throw
        // when there is nothing to remove.
        fs::remove_all(Data(), error);
    }
}

// A file is continued only if it can be read and its attempt time matches the stored one.
// Otherwise the record starts empty, and "sat" from the old content must not reappear.
TEST_F(SaveScoreTest, AFileOfAnotherAttemptOrCutShortStartsANewRecordUnderItsName) {
    const std::string name = "WordBuildingScore_1.1.12-26-2026_08-00-00.json";
    struct Case {
        const char* name;
        std::string content;
        // Text that cannot be parsed is worth a warning. A readable record of another attempt,
        // here a day older, is dropped quietly.
        bool warned;
    } cases[] = {
        {"cut short", R"({"stage":1,"level":1,"sound_name":"","attempt_datetime":"12/26/2026 08:00:00","game_percent":0.0,"words":[{"word":"sat",)", true},
        {"another attempt's record", R"({"stage":1,"level":1,"attempt_datetime":"12/25/2026 08:00:00","words":[{"word":"sat"}]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignIn(1, 1, 1);
        // Puts the running attempt at 08:00, so the later word must write to that name and not to
        // one made from the present time. No sound is chosen, so the key ends at the level.
        Prefs().SetString("WBLevelScoreDateTime_useramy.stage1.level1", "12/26/2026 08:00:00");
        ASSERT_TRUE(Engine::Store::Files::CreateFolders(Data() / "amy"));
        ASSERT_TRUE(Engine::Store::Files::WriteAtomic(Data() / "amy" / name, c.content));
        auto& scoring = StartWord(3);  // a later word: the stored attempt goes on
        Engine::LogCapture log;
        Finish(scoring, false);
        auto record = ReadScore(name);
        EXPECT_EQ(record.attempt_datetime, "12/26/2026 08:00:00");
        EXPECT_THAT(WordsOf(record), ElementsAre("tap"));
        EXPECT_EQ(log.ContainsSubstring("cannot be read"), c.warned) << log.Dump();
    }
}

// The next word continues the record from what the file holds now, also when it changed
// since this program wrote it.
TEST_F(SaveScoreTest, TheNextWordContinuesFromTheFileAsItIsNow) {
    // Holds for each case, because the clock is not advanced between them.
    const std::string name = "WordBuildingScore_1.1.12-26-2026_09-00-00.json";
    struct Case {
        const char* name;
        std::optional<std::string> replacedBy;  // none: left as it was written
        std::vector<std::string> words;
        bool warned;
    } cases[] = {
        {"as written", std::nullopt, {"sat", "pin"}, false},
        {"replaced by another record of the attempt",
         R"({"stage":1,"level":1,"sound_name":"","attempt_datetime":"12/26/2026 09:00:00","words":[{"word":"tap"}]})",
         {"tap", "pin"}, false},
        {"cut short", R"({"stage":1,"level":1,"sound_name":"","attempt_datetime":"12/26/2026 09:00:00","words":[)",
         {"pin"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignIn(1, 1, 1);
        Finish(StartWord(0), false);
        // Changes the file between two saves. A record kept in memory would still give "sat" and
        // "pin" here.
        if (c.replacedBy) {
            ASSERT_TRUE(Engine::Store::Files::WriteAtomic(Data() / "amy" / name, *c.replacedBy));
        }
        auto& next = StartWord(1);
        Engine::LogCapture log;
        Finish(next, false);
        EXPECT_EQ(WordsOf(ReadScore(name)), c.words);
        EXPECT_EQ(log.ContainsSubstring("cannot be read"), c.warned) << log.Dump();
        std::error_code error;
        // The next case begins an attempt at the same time and thus under the same name. A file
        // left behind would pass for its own record and lend it words.
        fs::remove_all(Data(), error);
    }
}

}  // namespace

namespace {

// A level that cannot be loaded leaves the scoring not ready, and a save asked for anyway must
// come to an end without a file or an upload.
TEST_F(SaveScoreTest, ALevelTheDocumentLacksIsNotPlayedNorSaved) {
    const int missing = Quendle::Container::LevelCount(1) + 1;  // past the stage's last level
    SignIn(1, 1, missing);
    // Opened before the scene is built, since the message comes while the scene starts up.
    Engine::LogCapture log;
    auto& scene = Engine::GameObject::Create("WordScene");
    auto& scoring = scene.AddComponent<ScoringScript>();
    scene.AddComponent<SaveScoreScript>();
    Player().RunFrames(10);
    EXPECT_FALSE(scoring.IsReady());
    EXPECT_TRUE(log.ContainsSubstring(Engine::Format("has no level {0}", missing))) << log.Dump();
    auto save = scoring.StartRoutine(scoring.SaveScores(true));
    // The limit turns a save that waits forever for a ready scene into a failure instead of a
    // hang.
    ASSERT_TRUE(Player().RunUntil([&] { return !save.IsRunning(); }, 5));
    EXPECT_THAT(ScoreFiles(), IsEmpty());
    EXPECT_THAT(Uploads(), IsEmpty());
}

// The level has words 0 to 11, so 12 is the first index outside it. The index falls back to 0, and
// the save that follows records the first word.
TEST_F(SaveScoreTest, AStoredIndexPastTheLevelStartsItAgainAtItsFirstWord) {
    SignIn(1, 1, 1);
    Engine::LogCapture log;
    auto& scoring = StartWord(12);
    EXPECT_EQ(JSONReader::SubLevel(), 0);
    EXPECT_TRUE(log.ContainsSubstring("The stored word index 12 lies outside the words 0 to")) << log.Dump();
    Finish(scoring, false);
    // Stops the test here if nothing was written, because the next line takes the first file name.
    ASSERT_FALSE(ScoreFiles().empty());
    EXPECT_THAT(WordsOf(ReadScore(ScoreFiles()[0])), ElementsAre(JSONReader::Words().at(0).word));
}

}  // namespace
