// The reader's questions, code pool and vocabulary, and the module settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "engine/core/Log.h"

using namespace Quendle::SoundsAndSymbols;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The codes go in as raw JSON, so callers pass a whole array such as ["oo","u"] with its own
// quotes and brackets.
std::string Question(int id, const std::string& codes, const std::string& category = "C_CONS") {
    return "{\"id\":" + std::to_string(id) + ",\"question_text\":\"q\",\"question_audio\":\"end of word\",\"answer_code\":" +
           codes + ",\"category\":\"" + category + "\"}";
}

// The questions are ready-made objects joined by commas; an empty string gives "questions":[],
// which is how a level without questions is written.
std::string Entry(int level, const std::string& sound, const std::string& questions) {
    return "{\"level\":" + std::to_string(level) + ",\"sound_type\":\"" + sound + "\",\"questions\":[" + questions + "]}";
}

std::string Doc(int stage, const std::string& entries) {
    return "{\"stage\":" + std::to_string(stage) + ",\"levels\":[" + entries + "]}";
}

// The reader keeps its state in statics, so it is reset on both sides of each test: nothing leaks
// in from an earlier test or out to a later one.
struct SnsReaderTest : ::testing::Test {
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        JSONReader::ResetForTests();
    }
    void TearDown() override { JSONReader::ResetForTests(); }
};

std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& q : JSONReader::Questions()) ids.push_back(q.id);
    return ids;
}

TEST_F(SnsReaderTest, TakesTheLevelsQuestionsAndPoolsTheirCodes) {
    // Level 2 has two entries, one per sound, and level 3 has a third, so a read that ignored the
    // sound or the level would bring in foreign ids.
    const std::string stage2 =
        Doc(2, Entry(2, "oo", Question(1, R"(["oo"])") + "," + Question(2, R"(["oo","u"])")) + "," +
                   Entry(2, "ai", Question(3, R"(["ai"])") + "," + Question(4, R"(["ai","a-e"])") + "," +
                                      Question(5, R"(["ai"])")) +
                   "," + Entry(3, "ou", Question(6, R"(["ou"])")));
    // Level 1 is split over two entries with an empty sound. That separates the two rules: the
    // questions come from the last entry, ids 2 and 3, while the codes come from both, "s" then
    // "a", "a".
    const std::string stage1 = Doc(1, Entry(1, "", Question(1, R"(["s"])")) + "," +
                                          Entry(1, "", Question(2, R"(["a"])") + "," + Question(3, R"(["a"])")) + "," +
                                          Entry(2, "", Question(4, R"(["m"])")));
    // The pool keeps repeats and document order. For "ai", question 3 gives "ai", question 4 gives
    // "ai" and "a-e", and question 5 gives "ai" again, so four codes are expected rather than two.
    struct Case {
        const char* name;
        std::string doc;
        int stage, level;
        std::optional<std::string> sound;
        std::vector<int> ids;
        std::vector<std::string> pool;
    } cases[] = {
        {"stage 2 takes only the chosen sound's entry", stage2, 2, 2, "ai", {3, 4, 5}, {"ai", "ai", "a-e", "ai"}},
        {"the other sound of the level", stage2, 2, 2, "oo", {1, 2}, {"oo", "oo", "u"}},
        {"stage 1: the last entry's questions, every entry's codes", stage1, 1, 1, std::nullopt, {2, 3}, {"s", "a", "a"}},
        {"stage 1 ignores the sound", stage1, 1, 2, "ai", {4}, {"m"}},
    };
    // There is no reset between cases, so each read must also replace the questions and the pool
    // left by the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JSONReader::SetJsonFileQuestions(c.doc);
        EXPECT_TRUE(JSONReader::ReadInJSONQuestions(c.stage, c.level, c.sound));
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(JSONReader::ActiveSounds(), c.pool);
        EXPECT_EQ(JSONReader::QuestionsError(), "");
    }

    JSONReader::SetJsonFileQuestions(stage2);
    JSONReader::ReadInSoundsInLevel(2, 2);
    // The sounds come in the order of the entries, "oo" before "ai", and not alphabetically; level
    // 3's "ou" stays out.
    EXPECT_THAT(JSONReader::SoundsInLevel(), ElementsAre("oo", "ai"));
    JSONReader::ReadInSoundsInLevel(1, 2);  // another stage's document: no sounds
    EXPECT_THAT(JSONReader::SoundsInLevel(), IsEmpty());
}

TEST_F(SnsReaderTest, AFailedReadLeavesNoQuestionsOfTheLevelBefore) {
    // Level 1 can be read and level 2 exists but is empty, so one document serves both as the good
    // start and as two of the failures.
    const std::string good = Doc(1, Entry(1, "", Question(1, R"(["s"])")) + "," + Entry(2, "", ""));
    const std::string stage2 = Doc(2, Entry(1, "sh", Question(1, R"(["sh"])")));
    // Each case names a fragment of the message it expects. With no sound chosen in stage 2 the
    // message is "no level 1", although the document has an entry for that level under "sh":
    // without a sound no entry matches.
    struct Case {
        const char* name;
        std::optional<std::string> doc;
        int stage, level;
        std::optional<std::string> sound;
        const char* error;
    } cases[] = {
        {"another stage's document", stage2, 1, 1, std::nullopt, "is of stage 2"},
        {"level missing", good, 1, 7, std::nullopt, "no level 7"},
        {"level without questions", good, 1, 2, std::nullopt, "has no questions"},
        {"stage 2, sound without an entry", stage2, 2, 1, "ch", "sound \"ch\""},
        {"stage 2, no sound chosen", stage2, 2, 1, std::nullopt, "no level 1"},
        {"unreadable text", std::string("{\"stage\":1,"), 1, 1, std::nullopt, "cannot be read"},
        {"no document", std::nullopt, 1, 1, std::nullopt, "No questions document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JSONReader::SetJsonFileQuestions(good);
        // Fills the reader first. Without a successful read here, the empty lists checked below
        // would prove nothing.
        ASSERT_TRUE(JSONReader::ReadInJSONQuestions(1, 1, std::nullopt));
        JSONReader::SetJsonFileQuestions(c.doc);
        // Capturing starts after the good read, so the log checked below holds only what the
        // failing read wrote.
        Engine::LogCapture log;
        EXPECT_FALSE(JSONReader::ReadInJSONQuestions(c.stage, c.level, c.sound));
        EXPECT_THAT(JSONReader::Questions(), IsEmpty());
        EXPECT_THAT(JSONReader::ActiveSounds(), IsEmpty());
        EXPECT_THAT(JSONReader::QuestionsError(), HasSubstr(c.error));
        // The stored error must also reach the log at error level, with the same text.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, JSONReader::QuestionsError()));
    }
}

// The two keys are the same for every stage; only the stage number differs, so a refusal of
// Answers(1) can come only from that number.
std::string Answers(int stage) {
    return "{\"stage\":" + std::to_string(stage) +
           R"(,"keys":[{"key":"a","character":"a","group":1,"sound":"snd/a.wav","type":"short","position":"","value":"common"},)"
           R"({"key":"sh","character":"sh","group":7,"sound":"snd/sh.wav","type":"consonant","position":"","value":"common"}],)"
           R"("levels":[{"level":1,"active_sounds":["a","sh"]}]})";
}

TEST_F(SnsReaderTest, LooksCodesUpExactlyAndDropsAnotherStagesVocabulary) {
    JSONReader::SetJsonFileAnswers(Answers(2));
    ASSERT_TRUE(JSONReader::ReadInJSONAnswers(2, 1));
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(JSONReader::GetKeyFromCode("sh"), nullptr);
    EXPECT_EQ(JSONReader::GetKeyFromCode("sh")->character, "sh");
    EXPECT_EQ(JSONReader::GetSoundString("a"), std::optional<std::string>("snd/a.wav"));
    EXPECT_EQ(JSONReader::GetKeyFromCode("A"), nullptr);  // case-sensitive
    EXPECT_EQ(JSONReader::GetSoundString("ch"), std::nullopt);

    // Three ways to fail: another stage's document, valid JSON whose root is an array, and no
    // document. The first pass meets the stage 2 vocabulary loaded above, so it shows that a
    // failed read drops keys that were already there.
    for (std::optional<std::string> doc : {std::optional<std::string>(Answers(1)), std::optional<std::string>("[]"),
                                           std::optional<std::string>()}) {
        JSONReader::SetJsonFileAnswers(doc);
        Engine::LogCapture log;
        EXPECT_FALSE(JSONReader::ReadInJSONAnswers(2, 1));
        EXPECT_THAT(JSONReader::Keys(), IsEmpty());
        EXPECT_EQ(JSONReader::GetKeyFromCode("sh"), nullptr);
        EXPECT_FALSE(JSONReader::AnswersError().empty());
    }
}

TEST(SnsSettings, LevelsPerStageAndThePrefixOfEitherBuild) {
    EXPECT_EQ(GlobalData::LevelsInStage(3), 20);
    EXPECT_EQ(GlobalData::LevelsInStage(1), 11);
    EXPECT_EQ(GlobalData::NumStages(), 4);
    EXPECT_EQ(GlobalData::RewardsInStage(2), 6);

    // Linked into the hub (this test program): the hub prefix.
    GlobalData::OverrideInSuperProject(std::nullopt);
    // With the override cleared, the answer comes from how the program was linked.
    EXPECT_TRUE(GlobalData::inSuperProject());
    EXPECT_EQ(GlobalData::AssetKey("JSONFiles/questions_stage1.json"),
              "Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/questions_stage1.json");
    // Forces the stand-alone layout, in which the same name loses the "Submodules/QDL_SnS/" part
    // of its key.
    GlobalData::OverrideInSuperProject(false);
    EXPECT_FALSE(GlobalData::inSuperProject());
    EXPECT_EQ(GlobalData::AssetKey("JSONFiles/questions_stage1.json"),
              "Assets/Addressable_Resources/JSONFiles/questions_stage1.json");
    // The override is static, so it is cleared again for the tests that follow in this process.
    GlobalData::OverrideInSuperProject(std::nullopt);
}

}  // namespace
