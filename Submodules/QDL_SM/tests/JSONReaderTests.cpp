// The content documents and their lookups: which entry a read takes, that a missing level is
// an error and never the previous level's content, and how codes and words are found.
#include "Submodules/QDL_SM/JSONReader.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace Quendle::SoundManipulation {
namespace {

using Engine::Assets::TextAsset;

// Feeds small JSON texts to the static content reader and checks what its lookups then give. The
// order of calls is the same throughout: a SetJsonFile call hands a document over, the matching
// ReadInJSON call picks the entry for a stage and level, and the getters show the result. Sounds,
// questions and words are read separately, and the later tests combine them. Several tables first
// load a good level, so that a failed read has something to clear, and capture the log to tell a
// reported failure from a silent one.
class SmReader : public ::testing::Test {
protected:
    // The reader's state is static, so it is cleared on both sides of a test: before, against
    // leftovers from other suites, and after, so that none are passed on.
    void SetUp() override { JSONReader::Reset(); }
    void TearDown() override { JSONReader::Reset(); }
};

// Reduces the current chain to its texts, in order, for comparing with a plain list. No chain
// gives an empty list.
std::vector<std::string> ChainWords() {
    std::vector<std::string> out;
    for (const auto& q : JSONReader::Questions()) out.push_back(q.word);
    return out;
}

// Three entries: level 1 in two sounds, level 2 twice (the later one should win).
constexpr const char* kQuestions = R"({"stage": 2, "levels": [
  {"level": 1, "sound_type": "sh", "questions": [{"word": "shop"}, {"word": "ship"}],
   "slot_options": [{"slot_codes": ["sh1"]}, {"slot_codes": ["o1", "i1"]}, {"slot_codes": ["p1"]}]},
  {"level": 1, "sound_type": "ch", "questions": [{"word": "chip"}, {"word": "chop"}],
   "slot_options": [{"slot_codes": ["ch1"]}, {"slot_codes": ["i1", "o1"]}, {"slot_codes": ["p1"]}]},
  {"level": 2, "sound_type": "", "questions": [{"word": "old"}],
   "slot_options": [{"slot_codes": ["a1"]}]},
  {"level": 2, "sound_type": "", "questions": [{"word": "rain"}, {"word": "pain"}, {"word": "paid"}],
   "slot_options": [{"slot_codes": ["r1", "p1"]}, {"slot_codes": ["ai1"]}, {"slot_codes": ["n1", "d1"]},
                    {"slot_codes": ["s1"]}]}
]})";

TEST_F(SmReader, QuestionsTakeTheMatchingEntryAndNeverKeepThePreviousLevel) {
    struct Case {
        const char* name;
        const char* document;
        int stage;
        int level;
        // Without a value the level alone decides. With one, the entry's sound_type has to match
        // as well.
        std::optional<std::string> sound;
        bool found;
        std::vector<std::string> chain;
        // One reel per slot_options element: the later level 2 entry has four, the earlier one
        // only one, so the count also shows which entry was taken.
        std::size_t reels;
        const char* error;  // substring of the logged error, or empty
    };
    const Case cases[] = {
        {"sound picks its own entry", kQuestions, 2, 1, "ch", true, {"chip", "chop"}, 3, ""},
        {"other sound of the same level", kQuestions, 2, 1, "sh", true, {"shop", "ship"}, 3, ""},
        {"without a sound the last entry of the level wins", kQuestions, 2, 2, std::nullopt, true,
         {"rain", "pain", "paid"}, 4, ""},
        {"a level with no entry", kQuestions, 2, 7, std::nullopt, false, {}, 0, "has no entry for level 7"},
        {"a sound with no entry", kQuestions, 2, 1, "th", false, {}, 0, "has no entry for level 1 and sound th"},
        {"a document of another stage", kQuestions, 3, 1, std::nullopt, false, {}, 0,
         "is for stage 2, not for stage 3"},
        {"unreadable text", "{not json", 2, 1, "sh", false, {}, 0, "could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A level read before must not leak into this one.
        JSONReader::SetJsonFileQuestions(TextAsset{"q", kQuestions});
        // Leaves "shop", "ship" and three reels loaded. The failing rows expect no words and no
        // reels, so they pass only if a failed read clears these.
        ASSERT_TRUE(JSONReader::ReadInJSONQuestions(2, 1, std::string("sh")));

        // Started after the good read, so that only lines from the read under test are counted.
        Engine::LogCapture log;
        JSONReader::SetJsonFileQuestions(TextAsset{"q", c.document});
        EXPECT_EQ(JSONReader::ReadInJSONQuestions(c.stage, c.level, c.sound), c.found);
        EXPECT_EQ(ChainWords(), c.chain);
        EXPECT_EQ(JSONReader::SoundCodes().size(), c.reels);
        // An empty string stands for "no error expected", and then the log must hold nothing at
        // all.
        if (*c.error) {
            EXPECT_TRUE(log.ContainsSubstring(c.error)) << log.Dump();
            // The error has to be the last line logged, so nothing may follow it.
            EXPECT_EQ(log.Entries().back().level, Engine::LogLevel::Error);
        } else {
            EXPECT_TRUE(log.Entries().empty()) << log.Dump();
        }
    }
}

// The last entry for a level wins, as with questions, but a first entry with level 0 serves every
// level.
TEST_F(SmReader, SoundsGiveTheLevelsActiveSounds) {
    constexpr const char* kPerLevel = R"({"stage": 1,
      "keys": [{"key": "s1", "character": "s"}],
      "levels": [{"level": 1, "active_sounds": ["s1"]}, {"level": 2, "active_sounds": ["m1"]},
                 {"level": 2, "active_sounds": ["d1", "g1"]}]})";
    // Level 3 has an entry of its own here, yet the row for it expects "n1" and not "x1": the
    // level 0 entry in first place goes before an exact match.
    constexpr const char* kEveryLevel = R"({"stage": 1, "keys": [],
      "levels": [{"level": 0, "active_sounds": ["n1"]}, {"level": 3, "active_sounds": ["x1"]}]})";
    constexpr const char* kNoLevels = R"({"stage": 1, "keys": [], "levels": []})";
    struct Case {
        const char* name;
        const char* document;
        int stage;
        int level;
        bool found;
        std::vector<std::string> active;
    };
    const Case cases[] = {
        {"own entry", kPerLevel, 1, 1, true, {"s1"}},
        {"last matching entry wins", kPerLevel, 1, 2, true, {"d1", "g1"}},
        {"a first entry with level 0 serves level 3", kEveryLevel, 1, 3, true, {"n1"}},
        {"a first entry with level 0 serves level 9", kEveryLevel, 1, 9, true, {"n1"}},
        {"a level with no entry", kPerLevel, 1, 5, false, {}},
        {"a document without levels", kNoLevels, 1, 1, false, {}},
        {"a document of another stage", kPerLevel, 2, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JSONReader::SetJsonFileSounds(TextAsset{"s", kPerLevel});
        // Leaves "s1" active, so that the empty lists expected of the failing rows prove it was
        // cleared.
        ASSERT_TRUE(JSONReader::ReadInJSONSounds(1, 1));

        Engine::LogCapture log;
        JSONReader::SetJsonFileSounds(TextAsset{"s", c.document});
        EXPECT_EQ(JSONReader::ReadInJSONSounds(c.stage, c.level), c.found);
        EXPECT_EQ(JSONReader::ActiveSounds(), c.active);
        // The log is empty exactly when the read succeeds: a miss must be reported, and a hit must
        // add no line.
        EXPECT_EQ(log.Entries().empty(), c.found) << log.Dump();
    }
}

TEST_F(SmReader, CodesAreFoundInTheVocabularyAndCapitalisedForNames) {
    JSONReader::SetJsonFileSounds(TextAsset{"s", R"({"stage": 1,
      "keys": [{"key": "s1", "character": "s", "group": 6, "sound": "s", "type": "consonant", "position": "",
                "value": "common"},
               {"key": "sh1", "character": "sh", "group": 6},
               {"key": "a-e1", "character": "a-e", "group": 1}],
      "levels": [{"level": 0, "active_sounds": []}]})"});
    ASSERT_TRUE(JSONReader::ReadInJSONSounds(1, 1));
    // A copy, not a reference, so that the comparison at the end can notice a change made by the
    // lookups in between.
    const auto vocabulary = JSONReader::Keys();

    struct Case {
        const char* code;
        const char* key;
        const char* character;
        int group;
    };
    const Case cases[] = {
        {"s1", "s1", "s", 6},
        {"S1", "S1", "S", 6},        // a name's first code
        {"Sh1", "Sh1", "Sh", 6},
        {"a-e1", "a-e1", "a-e", 1},
        {"zz9", "empty", "", -1},    // missing from the vocabulary
        {"Zz9", "empty", "", -1},
        {"empty", "empty", "", -1},  // the empty cell, not a key of the vocabulary
        {"", "empty", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A capital first letter is looked up in lower case and then put into the result: "Sh1"
        // finds "sh1" and returns key "Sh1" and character "Sh" with group 6. A code that is not
        // found gives the "empty" record with group -1, so callers get a record either way.
        JsonSound record = JSONReader::GetKeyFromCode(c.code);
        EXPECT_EQ(record.key, c.key);
        EXPECT_EQ(record.character, c.character);
        EXPECT_EQ(record.group, c.group);
    }
    EXPECT_EQ(JSONReader::GetKeyFromCode("S1").value, "common");  // the other fields are carried over
    EXPECT_EQ(JSONReader::Keys(), vocabulary);                      // capitalising leaves the vocabulary alone
}

// The first letter alone does not decide: "oa1" is a vowel and "ous1" is not, "y2" is and "y1" is
// not. Capitals do not count either, so the "E1" that ReelCodes makes for "Ed" is no vowel here.
TEST(SmVowelCodes, FollowTheReelsTest) {
    struct Case {
        const char* code;
        bool vowel;
    };
    const Case cases[] = {
        {"a1", true},  {"ai1", true},  {"age1", false}, {"o1", true},  {"oa1", true}, {"ous1", false},
        {"e1", true},  {"i1", true},   {"u1", true},    {"y2", true},  {"y3", true},  {"y1", false},
        {"A1", false}, {"E1", false},  {"s1", false},   {"sh1", false}, {"", false},  {"a-e1", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsVowel(c.code), c.vowel) << c.code;
}

// The two "cat" records differ in their picture, which shows the one a lookup took. "Sam" has no
// image_file and must read as an empty string.
constexpr const char* kWords1 = R"({"stage": 1, "words": [
  {"id": 1, "word": "cat", "word_building": ["c1", "a1", "t1"], "image_file": "cat.png"},
  {"id": 2, "word": "cat", "word_building": ["k1", "a1", "t1"], "image_file": "second.png"},
  {"id": 3, "word": "Sam", "word_building": ["s1", "a1", "m1"]}]})";
constexpr const char* kWords2 = R"({"stage": 2, "words": [{"id": 1, "word": "ship", "word_building": ["sh1", "i1", "p1"]}]})";
constexpr const char* kWords3 = R"({"stage": 3, "words": [{"id": 1, "word": "rain", "word_building": ["r1", "ai1", "n1"]}]})";

// The documents of several stages stay loaded side by side, and the question's own stage chooses
// the one to search.
TEST_F(SmReader, WordsAreFoundInTheDocumentOfTheQuestionsStage) {
    // A stage-1 level played first, then a stage-3 level that hands stage 1's document over again.
    JSONReader::SetJsonFileWords(TextAsset{"words1", kWords1});
    ASSERT_TRUE(JSONReader::ReadInJSONWords(1));
    // Handing the same document over twice must not push the later ones out of place: "ship" still
    // has to be found under stage 2 and "rain" under stage 3.
    JSONReader::SetJsonFileWords(TextAsset{"words1", kWords1});
    ASSERT_TRUE(JSONReader::ReadInJSONWords(1));
    JSONReader::SetJsonFileWords(TextAsset{"words2", kWords2});
    ASSERT_TRUE(JSONReader::ReadInJSONWords(2));
    JSONReader::SetJsonFileWords(TextAsset{"words3", kWords3});
    ASSERT_TRUE(JSONReader::ReadInJSONWords(3));

    struct Case {
        const char* word;
        int stage;
        // An empty string is different from nullptr: the word exists but names no picture.
        const char* image;  // nullptr: no word
    };
    const Case cases[] = {
        {"cat", 1, "cat.png"},  // two records of one text: the first
        {"ship", 2, ""},
        {"rain", 3, ""},
        {"cat", 3, nullptr},    // a stage-1 word asked for in stage 3's document
        {"Cat", 1, nullptr},    // case-sensitive
        {"Sam", 1, ""},
        {"cat", 5, nullptr},
        {"cat", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " in stage " + std::to_string(c.stage));
        JsonQuestion question;
        question.word = c.word;
        question.stage = c.stage;
        // The result is a pointer that is null when the text is not in that stage's document or
        // the stage has none, as with 5 and 0, so it has to be tested before use.
        const JsonWord* word = JSONReader::GetWord(question);
        if (!c.image) {
            EXPECT_EQ(word, nullptr);
        } else {
            ASSERT_NE(word, nullptr);
            EXPECT_EQ(word->image_file, c.image);
        }
    }
}

// Three ways to fail, in order: nothing handed over yet, a document whose own stage differs from
// the one asked for, and a stage number below the first. One log capture spans them all, so each
// message is matched by its own wording.
TEST_F(SmReader, AWordsDocumentThatIsMissingOrMisplacedIsAnError) {
    Engine::LogCapture log;
    EXPECT_FALSE(JSONReader::ReadInJSONWords(1));
    EXPECT_TRUE(log.ContainsSubstring("has not been handed over"));
    JSONReader::SetJsonFileWords(TextAsset{"words2", kWords2});  // stage 2's document in stage 1's place
    EXPECT_FALSE(JSONReader::ReadInJSONWords(1));
    EXPECT_TRUE(log.ContainsSubstring("at the place of stage 1 is for stage 2"));
    EXPECT_FALSE(JSONReader::ReadInJSONWords(0));
}

// Needs all three documents: the questions give the chain and the codes on each reel, the words
// give each word's codes, and the sounds turn codes into the letters that the warnings quote.
TEST_F(SmReader, AChainDropsTheWordsItsReelsCannotMake) {
    // "m1" is in the vocabulary although no reel offers it, so "Sam" and "mat" are dropped because
    // of the reels and not for an unknown code.
    JSONReader::SetJsonFileSounds(TextAsset{"s", R"({"stage": 1, "keys": [
      {"key": "c1", "character": "c"}, {"key": "h1", "character": "h"}, {"key": "a1", "character": "a"},
      {"key": "o1", "character": "o"}, {"key": "t1", "character": "t"}, {"key": "p1", "character": "p"},
      {"key": "s1", "character": "s"}, {"key": "m1", "character": "m"}],
      "levels": [{"level": 1, "active_sounds": []}]})"});
    ASSERT_TRUE(JSONReader::ReadInJSONSounds(1, 1));
    JSONReader::SetJsonFileQuestions(TextAsset{"q", R"({"stage": 1, "levels": [{"level": 1, "sound_type": "",
      "questions": [{"word": "cat", "stage": 1}, {"word": "hat", "stage": 1}, {"word": "hop", "stage": 1},
                    {"word": "Sam", "stage": 1}, {"word": "mat", "stage": 1}],
      "slot_options": [{"slot_codes": ["c1", "h1", "s1"]}, {"slot_codes": ["a1", "o1"]}, {"slot_codes": ["t1", "p1"]}]}]})"});
    ASSERT_TRUE(JSONReader::ReadInJSONQuestions(1, 1, std::nullopt));
    JSONReader::SetJsonFileWords(TextAsset{"w", R"({"stage": 1, "words": [
      {"word": "cat", "word_building": ["c1", "a1", "t1"]}, {"word": "hat", "word_building": ["h1", "a1", "t1"]},
      {"word": "hop", "word_building": ["h1", "o1", "p1"]}, {"word": "Sam", "word_building": ["s1", "a1", "m1"]},
      {"word": "mat", "word_building": ["m1", "a1", "t1"]}]})"});
    ASSERT_TRUE(JSONReader::ReadInJSONWords(1));
    // Opened after the three reads, so the warnings found below come from the dropping itself.
    Engine::LogCapture log;
    // "Sam" needs an m on the third reel and "mat" one on the first: neither is offered.
    EXPECT_EQ(JSONReader::DropUnplayableQuestions(), 2);
    // The words that remain keep their order. Reel 1 offers "s1", so the capital of "Sam" does no
    // harm there; it fails on reel 3, which has only "t1" and "p1". Reels are numbered from 1 in
    // the warnings.
    EXPECT_EQ(ChainWords(), (std::vector<std::string>{"cat", "hat", "hop"}));
    EXPECT_TRUE(log.ContainsSubstring("The word \"Sam\" needs \"m\" on reel 3, which does not offer it"));
    EXPECT_TRUE(log.ContainsSubstring("The word \"mat\" needs \"m\" on reel 1"));
}

// Builds the row of codes that spells a word, one per reel. The first code takes a capital when
// the word has one, and the capital stays with the word's own first code even if an empty cell
// comes before it, as in "Ed".
TEST(SmReelCodes, NamesAreCapitalisedAndEmptyCellsInsertedInOrder) {
    struct Case {
        const char* word;
        std::vector<std::string> building;
        // Positions counted from 0 in the finished row, not in the word's own codes. For "at" with
        // {0, 2}, inserting at 0 gives empty, a1, t1, and inserting at 2 then gives empty, a1,
        // empty, t1.
        std::vector<int> emptyColumns;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"cat", {"c1", "a1", "t1"}, {}, {"c1", "a1", "t1"}},
        {"Sam", {"s1", "a1", "m1"}, {}, {"S1", "a1", "m1"}},
        {"cape", {"c1", "a-e1", "p1"}, {3}, {"c1", "a-e1", "p1", "empty"}},
        {"at", {"a1", "t1"}, {0, 2}, {"empty", "a1", "empty", "t1"}},
        {"Ed", {"e1", "d1"}, {0}, {"empty", "E1", "d1"}},
        {"up", {"u1", "p1"}, {9}, {"u1", "p1", "empty"}},  // past the end: appended
    };
    for (const auto& c : cases) {
        JsonWord word;
        word.word = c.word;
        word.word_building = c.building;
        JsonQuestion question;
        question.empty_columns = c.emptyColumns;
        EXPECT_EQ(ReelCodes(word, question), c.codes) << c.word;
    }
}

// Works straight from the document handed over, with no ReadInJSONQuestions call before it.
TEST_F(SmReader, SoundsOfALevelAreListedInDocumentOrder) {
    JSONReader::SetJsonFileQuestions(TextAsset{"q", kQuestions});
    EXPECT_EQ(JSONReader::ReadInSoundsInLevel(2, 1), (std::vector<std::string>{"sh", "ch"}));
    // One element per entry, with repeats kept: level 2 has two entries without a sound and so
    // gives two empty strings.
    EXPECT_EQ(JSONReader::ReadInSoundsInLevel(2, 2), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(JSONReader::ReadInSoundsInLevel(2, 9).empty());
    // The document is for stage 2, so asking for stage 1 gives an empty list even though it has a
    // level 1.
    EXPECT_TRUE(JSONReader::ReadInSoundsInLevel(1, 1).empty());
}

}  // namespace
}  // namespace Quendle::SoundManipulation
