// The reader's level selection, completion flags, current word and content queries.
#include <gmock/gmock.h>

#include "Submodules/QDL_WB/tests/ReaderFixture.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// JSON text, not a list: it is spliced into the documents as it stands. It has three entries, to
// match words of three keys.
const std::string kCvc = R"(["C_BEG","SV_COM","C_END"])";

// Word ids start again at 0 in each level, as an id must equal the word's position in its list.
// Only "sat" is given a clip, which the word sound test below relies on.
std::string Stage1Doc() {
    return R"({"stage":1,"levels":[{"level":1,"word_list":[)" +
           Word(0, "sat", "111", R"(["s","a","t"])", kCvc, "", 1, "clips/sat.wav") + "," +
           Word(1, "pin", "111", R"(["p","i","n"])", kCvc) + "," +
           Word(2, "tap", "111", R"(["t","a","p"])", kCvc) +
           R"(],"active_keys":["s","a","t","p","i","n"]},{"level":2,"word_list":[)" +
           Word(0, "mat", "111", R"(["m","a","t"])", kCvc) + "," + Word(1, "map", "111", R"(["m","a","p"])", kCvc) +
           R"(],"active_keys":["m","a","t","p"]}]})";
}

// Stage 2, level 1: three "sh" words, then two "ch" words.
std::string Stage2Doc() {
    // The first key of these words has two letters, hence "211": sh, i and p are 2, 1 and 1
    // letters long. Ids run on through the whole level and do not restart with the "ch" words, so
    // "chip" is 3 and "chin" 4. The expected indexes in the tests below depend on this order.
    const std::string d = R"(["CD_BEG","SV_COM","C_END"])";
    return R"({"stage":2,"levels":[{"level":1,"word_list":[)" +
           Word(0, "ship", "211", R"(["sh","i","p"])", d, "sh") + "," +
           Word(1, "shop", "211", R"(["sh","o","p"])", d, "sh") + "," +
           Word(2, "shin", "211", R"(["sh","i","n"])", d, "sh") + "," +
           Word(3, "chip", "211", R"(["ch","i","p"])", d, "ch") + "," +
           Word(4, "chin", "211", R"(["ch","i","n"])", d, "ch") +
           R"(],"active_keys":["sh","ch","i","o","p","n"]}]})";
}

// Each case sets a level and a text, then checks that SelectLevel either gives exactly that
// level's words or refuses it as a whole. A refusal must leave no words, keys or current word, and
// must put the reason both in ReadError and in the log.
TEST_F(ReaderTest, SelectsTheLevelOrGivesNoPlayWithAClearError) {
    struct Case {
        const char* name;
        // No value means there is no document at all, which has its own error; an empty string is
        // a document that cannot be read.
        std::optional<std::string> text;
        int level;
        std::vector<std::string> words;  // empty: no play
        const char* error;
    };
    // Two entries both say level 1. The second, with "pin", is the one expected.
    const std::string duplicated = R"({"stage":1,"levels":[{"level":1,"word_list":[)" +
                                   Word(0, "sat", "111", R"(["s","a","t"])", kCvc) +
                                   R"(],"active_keys":["s"]},{"level":1,"word_list":[)" +
                                   Word(0, "pin", "111", R"(["p","i","n"])", kCvc) + R"(],"active_keys":["p"]}]})";
    // Two sounds, "s" and "a", against three digits and three entries in kCvc.
    const std::string badWord = R"({"stage":1,"levels":[{"level":1,"word_list":[)" +
                                Word(0, "sat", "111", R"(["s","a"])", kCvc) + R"(],"active_keys":["s"]}]})";
    // The only word is at position 0 but carries id 3.
    const std::string badId = R"({"stage":1,"levels":[{"level":1,"word_list":[)" +
                              Word(3, "sat", "111", R"(["s","a","t"])", kCvc) + R"(],"active_keys":["s"]}]})";
    // The comma splits the digits into two groups, which does not agree with the word's clap
    // count.
    const std::string badClaps = R"({"stage":1,"levels":[{"level":1,"word_list":[)" +
                                 Word(0, "sat", "1,11", R"(["s","a","t"])", kCvc) + R"(],"active_keys":["s"]}]})";
    Case cases[] = {
        {"level 2", Stage1Doc(), 2, {"mat", "map"}, ""},
        {"duplicate level: the last wins", duplicated, 1, {"pin"}, ""},
        {"level missing", Stage1Doc(), 9, {}, "has no level 9"},
        {"unreadable text", std::string(R"({"stage":1,"levels":[{"level":1,)"), 1, {}, "cannot be read"},
        {"empty text", std::string(), 1, {}, "cannot be read"},
        {"no document", std::nullopt, 1, {}, "No word document"},
        {"sounds and keys differ", badWord, 1, {}, "cannot be played"},
        {"id not its position", badId, 1, {}, "cannot be played"},
        {"groups and claps differ", badClaps, 1, {}, "cannot be played"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case follows a good read of another level: its words must never stand in.
        ASSERT_TRUE(Select(1, 1, Stage1Doc()));
        JSONReader::SetCurLevel(c.level);
        JSONReader::SetJsonFileWords(c.text);
        // Started after the good read, so that it holds only what this case logs.
        Engine::LogCapture log;
        bool played = JSONReader::SelectLevel();
        std::vector<std::string> words;
        for (const auto& w : JSONReader::Words()) words.push_back(w.word);
        EXPECT_EQ(words, c.words);
        // One bad word makes the whole level unplayable, so an empty word list here goes with a
        // false result.
        EXPECT_EQ(played, !c.words.empty());
        if (c.words.empty()) {
            EXPECT_THAT(JSONReader::ActiveKeys(), IsEmpty());
            EXPECT_THAT(JSONReader::ReadError(), HasSubstr(c.error));
            EXPECT_TRUE(log.ContainsSubstring(c.error)) << log.Dump();
            EXPECT_EQ(JSONReader::CurrentWord(), nullptr);
        } else {
            EXPECT_EQ(JSONReader::ReadError(), "");
        }
    }
}

TEST_F(ReaderTest, CreatesAbsentCompletionFlagsAndKeepsExistingOnes) {
    // A word completed earlier stays complete; stages 2 to 4 put the word's sound in the key.
    Prefs().SetInt("amy.WB.1.1.0", 1);
    ASSERT_TRUE(Select(1, 1, Stage1Doc()));
    EXPECT_EQ(Prefs().GetInt("amy.WB.1.1.0", -1), 1);
    // The default of -1 tells a flag stored as 0 from one that does not exist.
    EXPECT_EQ(Prefs().GetInt("amy.WB.1.1.1", -1), 0);
    EXPECT_EQ(Prefs().GetInt("amy.WB.1.1.2", -1), 0);
    // The level has three words, ids 0 to 2, so no flag is made past the last one.
    EXPECT_FALSE(Prefs().HasKey("amy.WB.1.1.3"));

    std::string stage3 = Stage2Doc();
    // Turns the stage 2 document into a stage 3 one. The 9 is the length of the text "stage":2
    // with its quotes, so the replacement must cover exactly that.
    stage3.replace(stage3.find("\"stage\":2"), 9, "\"stage\":3");
    ASSERT_TRUE(Select(3, 1, stage3));
    EXPECT_TRUE(Prefs().HasKey("amy.WB.3.1.sh.0"));
    // The sound goes between level and id, and the id stays the position in the level: "chin" is
    // ch.4, not ch.1. The last check shows that no key without the sound is made.
    EXPECT_TRUE(Prefs().HasKey("amy.WB.3.1.ch.4"));
    EXPECT_FALSE(Prefs().HasKey("amy.WB.3.1.4"));
}

TEST_F(ReaderTest, CurrentWordComesFromTheStoredIndexOrTheStartOfTheSound) {
    struct Case {
        const char* name;
        int stage;
        std::string sound;
        std::vector<std::pair<std::string, int>> stored;
        int expected;
    };
    // Stage 2 reads the index stored under the sound, so 4 wins over the plain key's 1. With
    // nothing stored it falls back to the first word of the sound, id 3 for "ch", or to 0 when no
    // word has the sound. Stage 3 reads the plain key, so 2 wins over 4.
    Case cases[] = {
        {"stage 2, no index: first word of the chosen sound", 2, "ch", {}, 3},
        {"stage 2, stored index of the sound", 2, "ch", {{"amy.LastLevel.2.1.ch", 4}, {"amy.LastLevel.2.1", 1}}, 4},
        {"stage 2, a sound no word has", 2, "th", {}, 0},
        {"stage 4, no index", 4, "", {}, 0},
        {"stage 3 ignores the sound in the key", 3, "ch", {{"amy.LastLevel.3.1", 2}, {"amy.LastLevel.3.1.ch", 4}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the stored indexes of one case out of the next. The user name has to be set again
        // because the keys start with it.
        Engine::Store::Preferences::ResetInstance();
        Prefs().SetString("CurrentUsername", "amy");
        for (const auto& [key, value] : c.stored) Prefs().SetInt(key, value);
        // The document says stage 2 in every case; the stage passed to Select decides which key is
        // used.
        ASSERT_TRUE(Select(c.stage, 1, Stage2Doc()));
        // Comes after Select, because the fallback to the first word of a sound needs the level's
        // words.
        JSONReader::SelectSubLevel(c.sound);
        EXPECT_EQ(JSONReader::SubLevel(), c.expected);
    }
}

TEST_F(ReaderTest, AnswersWordQueriesBySound) {
    ASSERT_TRUE(Select(2, 1, Stage2Doc()));
    struct Case {
        std::optional<std::string> sound;
        int first, last, count;
    };
    // First and last are positions in the level and count is the number of words: "ch" covers 3 to
    // 4, so 2. An unknown sound gives 0 for both positions, which also names a real word, so only
    // the count of 0 tells them apart. A blank sound also counts 0 words, though its last word is
    // 4.
    Case cases[] = {
        {"sh", 0, 2, 3}, {"ch", 3, 4, 2}, {"th", 0, 0, 0},
        {std::nullopt, 0, 4, 0}, {"", 0, 4, 0}, {"  ", 0, 4, 0},  // blank: the list's last word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound.value_or("<none>"));
        EXPECT_EQ(JSONReader::GetLastWord(c.sound), c.last);
        // Only GetLastWord is asked without a sound, so in that case the expected first and count
        // are not used.
        if (c.sound) {
            EXPECT_EQ(JSONReader::GetFirstWord(*c.sound), c.first);
            EXPECT_EQ(JSONReader::NumSubLevelsInSound(*c.sound), c.count);
        }
    }
    EXPECT_EQ(JSONReader::NumSubLevels(), 5);
    EXPECT_EQ(JSONReader::NumLevels(), 1);

    // True where a sound begins: at 0 for "sh" and at 3, where the list turns to "ch".
    std::vector<bool> first;
    for (int i = 0; i < 5; ++i) first.push_back(JSONReader::IsFirstWordInSound(i));
    EXPECT_THAT(first, ElementsAre(true, false, false, true, false));
}

TEST_F(ReaderTest, CountsCompletedWordsPerSoundAndLevel) {
    Prefs().SetInt("amy.WB.2.1.sh.1", 1);
    Prefs().SetInt("amy.WB.2.1.ch.3", 1);
    // A flag of 2 is there but not counted, so "ch" has 1 of 2 done. With the one "sh" word the
    // level comes to 2 of 5. The pairs are words done, then words in all.
    Prefs().SetInt("amy.WB.2.1.ch.4", 2);  // only 1 counts as done
    ASSERT_TRUE(Select(2, 1, Stage2Doc()));
    EXPECT_EQ(JSONReader::NumCompleteInSound("sh"), std::make_pair(1, 3));
    EXPECT_EQ(JSONReader::NumCompleteInSound("ch"), std::make_pair(1, 2));
    EXPECT_EQ(JSONReader::NumCompleteInSound("th"), std::make_pair(0, 0));
    EXPECT_EQ(JSONReader::NumCompleteInLevel(), std::make_pair(2, 5));

    // Stage 1 counts every word of the level, whatever sound it is asked for.
    Prefs().SetInt("amy.WB.1.1.2", 1);
    ASSERT_TRUE(Select(1, 1, Stage1Doc()));
    EXPECT_EQ(JSONReader::NumCompleteInSound("sh"), std::make_pair(1, 3));
}

// Three positions are tried: a word with a clip, a word whose clip is empty, and 7, which is past
// the three words. The last two both give no value, so a caller never gets an empty clip name and
// does not have to check the index first.
TEST_F(ReaderTest, WordSoundIsNoneForAnEmptyClipOrNoWord) {
    ASSERT_TRUE(Select(1, 1, Stage1Doc()));
    JSONReader::SetSubLevel(0);
    EXPECT_EQ(JSONReader::GetWordSound(), std::optional<std::string>("clips/sat.wav"));
    JSONReader::SetSubLevel(1);
    EXPECT_EQ(JSONReader::GetWordSound(), std::nullopt);
    JSONReader::SetSubLevel(7);
    EXPECT_EQ(JSONReader::GetWordSound(), std::nullopt);
}

// Builds a small layout for the keyboard tests. Group 11 has three consonants and group 13 two, so
// the rule for later keys can be seen; groups 6 and 12 have one each. The lambda leaves type,
// position and value blank, and the single vowel, which fills them, is written out by hand.
std::string Keyboard() {
    auto key = [](const std::string& k, int group) {
        return "{\"key\":\"" + k + "\",\"character\":\"" + k + "\",\"group\":" + std::to_string(group) +
               ",\"sound\":\"keys/" + k + ".wav\",\"type\":\"\",\"position\":\"\",\"value\":\"\"}";
    };
    return R"({"stage":2,"vowels":[{"key":"i","character":"i","group":3,"sound":"keys/i.wav","type":"short","position":"middle","value":"common"}],"consonants":[)" +
           key("s", 6) + "," + key("c", 11) + "," + key("ck", 11) + "," + key("k", 11) + "," + key("t", 12) + "," +
           key("x", 13) + "," + key("qu", 13) + "]}";
}

TEST_F(ReaderTest, KeyboardQueriesListEachGroupsFirstKeyAndOnlyActiveLaterOnes) {
    // Active: c's later spelling ck, and qu; k and the first keys t and x are not.
    std::string doc = R"({"stage":2,"levels":[{"level":1,"word_list":[],"active_keys":["s","c","ck","qu","i"]}]})";
    ASSERT_TRUE(Select(2, 1, doc));
    JSONReader::SetJsonFileKeyboard(Keyboard());
    ASSERT_TRUE(JSONReader::ParseKeyboard());

    // The first key of a group is listed even when it is not active, as with t and x. Later ones
    // need to be active: in group 11, ck stays and k is dropped. Groups are looked up by their
    // number as text.
    auto groups = JSONReader::GetGroupAndCharConsonants();
    EXPECT_THAT(groups["6"], ElementsAre("s"));
    EXPECT_THAT(groups["11"], ElementsAre("c", "ck"));
    EXPECT_THAT(groups["12"], ElementsAre("t"));
    EXPECT_THAT(groups["13"], ElementsAre("x", "qu"));
    // Four groups, all from the consonants: the vowel's group 3 is not among them.
    EXPECT_EQ(groups.size(), 4u);
    // This map is not filtered by the active keys, so k is found here although the group list
    // above leaves it out.
    EXPECT_EQ(JSONReader::GetKeyAndGroupConsonants().at("k"), 11);

    EXPECT_EQ(JSONReader::GetKeySound("ck", "consonant"), std::optional<std::string>("keys/ck.wav"));
    EXPECT_EQ(JSONReader::GetKeySound("i", "vowel"), std::optional<std::string>("keys/i.wav"));
    EXPECT_EQ(JSONReader::GetKeySound("i", "consonant"), std::nullopt);  // vowels are not searched
    EXPECT_EQ(JSONReader::GetKeySound("s", "vowel"), std::nullopt);
}

TEST_F(ReaderTest, AnUnreadableKeyboardLeavesNoKeysOfTheOneBefore) {
    // A good parse first, so that keys left over from it would show up in the checks after the
    // failed one.
    JSONReader::SetJsonFileKeyboard(Keyboard());
    ASSERT_TRUE(JSONReader::ParseKeyboard());
    // Text cut off in the middle, then no text at all. Both must fail, leave both key lists empty
    // and log something.
    for (std::optional<std::string> text : {std::optional<std::string>("{\"stage\":"), std::optional<std::string>()}) {
        Engine::LogCapture log;
        JSONReader::SetJsonFileKeyboard(text);
        EXPECT_FALSE(JSONReader::ParseKeyboard());
        EXPECT_THAT(JSONReader::Consonants(), IsEmpty());
        EXPECT_THAT(JSONReader::Vowels(), IsEmpty());
        EXPECT_FALSE(log.Entries().empty());
    }
}

}  // namespace

namespace {

TEST(WordBuilderSettings, PrefixOfEitherBuild) {
    // The build switch is shared by the whole program. It is reset first so that the link-time
    // value is what gets tested, and again at the end so that the override does not reach other
    // tests.
    GlobalData::ResetForTests();
    EXPECT_TRUE(GlobalData::inSuperProject());  // this test program links the hub build's switch
    // The prefix goes between "Assets/" and the rest of the path. It is "Submodules/QDL_WB/" in
    // the hub build and empty when the game runs alone, so the same file name gives two different
    // keys.
    EXPECT_EQ(GlobalData::AssetKey("stage1.json"), "Assets/Submodules/QDL_WB/Resources_moved/stage1.json");
    GlobalData::OverrideInSuperProject(false);
    EXPECT_FALSE(GlobalData::inSuperProject());
    EXPECT_EQ(GlobalData::superProjectString(), "");
    EXPECT_EQ(GlobalData::AssetKey("stage1.json"), "Assets/Resources_moved/stage1.json");
    GlobalData::ResetForTests();
}

}  // namespace
