// The sample content under content/Assets has an entry for every level of the hub's four
// maps (on stage 2 for every sound of the level) and passes every document check.
#include <gmock/gmock.h>

#include "Submodules/QDL_SnS/DocumentChecks.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "Submodules/QDL_SnS/tests/LevelFixture.h"
#include "_PROJECT/tests/MapLevels.h"

using namespace Quendle::SoundsAndSymbols;
using namespace SoundsAndSymbolsTests;
using ::testing::IsEmpty;

namespace {

// Ends in a slash, because the tests append the bare file name to it.
const std::string kDocs = "Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/";

TEST(SnsSampleContent, EveryLevelOfTheMapsPassesEveryDocumentCheck) {
    for (int stage : {1, 2, 3, 4}) {
        SCOPED_TRACE(stage);
        // Both parses give a result that may hold an error, so the two assertions below must come
        // before the documents are dereferenced for the checks.
        auto questions = Engine::Json::FromJson<JsonStageQuestions>(ContentText(kDocs + Engine::Format("questions_stage{0}.json", stage)));
        auto answers = Engine::Json::FromJson<JsonStageAnswers>(ContentText(kDocs + Engine::Format("answers_stage{0}.json", stage)));
        ASSERT_TRUE(questions) << questions.Error();
        ASSERT_TRUE(answers) << answers.Error();
        ContentCheckOptions options;
        options.stage = stage;
        options.levels = QuendleTest::MapLevels(stage);
        options.soundsOfLevel = QuendleTest::StageTwoSoundLists();
        EXPECT_THAT(CheckDocuments(*questions, *answers, options), IsEmpty());
        // Each key's sound is a path relative to the content folder, and the file itself must
        // exist there, which is tested apart from the document checks.
        for (const auto& key : answers->keys)
            EXPECT_TRUE(Engine::Store::Files::IsFile(SourceDir() + "/content/" + key.sound)) << key.sound;
    }
}

// All cases share one answers document and one level, and each case names the one problem it looks
// for.
TEST(SnsDocumentChecks, ReportWhatThePlayCannotDo) {
    JsonStageAnswers answers;
    answers.stage = 2;
    // The vocabulary leaves out "ch" on purpose, and its second key holds the "_" that the last
    // case looks for.
    answers.keys = {JsonAnswer{"sh", "sh", 7, "sh.wav", "consonant", "", "common"},
                    JsonAnswer{"a_b", "ab", 8, "ab.wav", "consonant", "", "common"}};
    // Builds the entry of one sound with a single question. The default category is the one used
    // by the cases that aren't about categories.
    auto entry = [](int level, std::string sound, std::vector<std::string> codes, std::string category = "CD_CONS") {
        JsonLevelQuestions e;
        e.level = level;
        e.sound_type = std::move(sound);
        e.questions = {JsonQuestion{1, "", "", std::move(codes), std::move(category)}};
        return e;
    };
    struct Case {
        const char* name;
        std::vector<JsonLevelQuestions> entries;
        const char* problem;
    } cases[] = {
        {"a code not in the vocabulary", {entry(1, "sh", {"ch"})}, "\"ch\" is not in the answers document"},
        {"a question without codes", {entry(1, "sh", {})}, "no answer code"},
        {"a sound of the level without an entry", {entry(1, "sh", {"sh"})}, "sound \"ch\" has 0 entries"},
        {"a sound twice", {entry(1, "sh", {"sh"}), entry(1, "sh", {"sh"})}, "sound \"sh\" has 2 entries"},
        {"a category no count takes", {entry(1, "sh", {"sh"}, "C_BEG")}, "category \"C_BEG\""},
        {"a code with \"_\"", {entry(1, "sh", {"sh"})}, "key \"a_b\": empty or holds \"_\""},
    };
    for (const auto& c : cases) {
        JsonStageQuestions questions;
        questions.stage = 2;
        questions.levels = c.entries;
        ContentCheckOptions options;
        options.stage = 2;
        options.levels = {1};
        // The outer list is indexed by level minus one, so this single element gives level 1 the
        // sounds "sh" and "ch".
        options.soundsOfLevel = {{"sh", "ch"}};
        // The match is for one problem among several: the key "a_b" is in the answers of every
        // case and no case has an entry for "ch", so an exact list would fail.
        EXPECT_THAT(CheckDocuments(questions, answers, options), ::testing::Contains(::testing::HasSubstr(c.problem)))
            << c.name;
    }
}

// The sample documents through the reader, as the scene controller hands them over.
TEST_F(LevelTest, SampleLevelsGiveTheirQuestionsAndPools) {
    // The pool is compared in order and with its repeats: stage 1, level 2 expects "m" twice among
    // its six codes.
    struct Case {
        int stage, level;
        std::optional<std::string> sound;
        std::size_t questions;
        std::vector<std::string> pool;
    } cases[] = {
        {1, 1, std::nullopt, 6, {"s", "a", "t", "p", "i", "n"}},
        {1, 2, std::nullopt, 6, {"m", "m", "e", "o", "u", "t"}},
        {2, 1, "ng", 4, {"ng", "ng", "n", "g"}},
        {1, 11, std::nullopt, 8, {"a", "e", "i", "o", "u", "f", "h", "ll"}},
        {2, 14, "allaw", 4, {"al", "al", "aw", "aw"}},
    };
    for (const auto& c : cases) {
        // The reader's state is static, so both texts are replaced before the two reads. Otherwise
        // a case would be answered from the documents of the case before it.
        JSONReader::SetJsonFileQuestions(ContentText(kDocs + Engine::Format("questions_stage{0}.json", c.stage)));
        JSONReader::SetJsonFileAnswers(ContentText(kDocs + Engine::Format("answers_stage{0}.json", c.stage)));
        ASSERT_TRUE(JSONReader::ReadInJSONQuestions(c.stage, c.level, c.sound));
        ASSERT_TRUE(JSONReader::ReadInJSONAnswers(c.stage, c.level));
        EXPECT_EQ(JSONReader::Questions().size(), c.questions);
        EXPECT_EQ(JSONReader::ActiveSounds(), c.pool);
        for (const auto& code : JSONReader::ActiveSounds()) EXPECT_NE(JSONReader::GetKeyFromCode(code), nullptr) << code;
    }
    // No document is set for this loop. It reads the questions left by the last case above, so
    // that case has to stay a stage 2 one.
    const auto lists = QuendleTest::StageTwoSoundLists();
    // Levels count from 1 and the lists from 0, so level 1 is compared with lists[0].
    for (int level = 1; level <= static_cast<int>(lists.size()); ++level) {
        JSONReader::ReadInSoundsInLevel(2, level);
        EXPECT_EQ(JSONReader::SoundsInLevel(), lists[static_cast<std::size_t>(level) - 1]) << level;
    }
}

}  // namespace
