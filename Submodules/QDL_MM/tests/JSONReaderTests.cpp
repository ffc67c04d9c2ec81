// The level document: which entry and which question set a level gets, and that a level,
// sound or set the document lacks is a failure instead of another level's questions.
#include "Submodules/QDL_MM/JSONReader.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace Quendle::MegaMatch {
namespace {

// The reader keeps its document in static state, so it is cleared before and after each test.
class MmReader : public ::testing::Test {
protected:
    void SetUp() override { JSONReader::Reset(); }
    void TearDown() override { JSONReader::Reset(); }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    static void Read(const char* text) {
        JSONReader::SetJsonFile(Engine::Assets::TextAsset{"doc", text});
        ASSERT_TRUE(JSONReader::ReadInJSON());
    }
};

// Entry numbers deliberately disagree with positions: the position decides.
constexpr const char* kDocument = R"({"stage": 1, "activity": 2, "game_subname": "sentences",
  "score_thresholds": [{"threshold": 0.5}, {"threshold": 0.7}, {"threshold": 0.9}, {"threshold": 0.95}],
  "levels": [
    {"level": 5, "answer_type": "image", "instruction": "a", "questions": [{"question": 1, "question_text": "first"}]},
    {"level": 99, "answer_type": "image", "instruction": "b", "questions": [{"question": 1, "question_text": "second"},
                                                                            {"question": 2, "question_text": "second b"}]},
    {"level": 7, "answer_type": "text", "instruction": "c", "questions": []},
    {"level": 8, "answer_type": "text", "instruction": "d"},
    {"level": 9, "answer_type": "text", "instruction": "e",
     "sounds": [{"sound": "ee", "questions": [{"question": 1, "question_text": "ee one"}]},
                {"sound": "ea", "questions": [{"question": 1, "question_text": "ea one"}]},
                {"sound": "ee", "questions": [{"question": 1, "question_text": "ee again"}]},
                {"sound": "ai"}],
     "questions": [{"question": 1, "question_text": "no sound"}]}
  ]})";

// In activity 2 of stage 1 the entries start at level 5, so the position is level - 4: level 6 is
// entry 2, although that entry is numbered 99. In the other rows the position equals the level, so
// level 6 fails in this document of five entries.
TEST_F(MmReader, ALevelGetsTheSetAtItsPositionOrAClearFailure) {
    Read(kDocument);
    struct Case {
        const char* name;
        int stage;
        int activity;
        int level;
        const char* sound;
        int position;                 // 0: a failure is expected
        std::vector<std::string> texts;
        const char* error;
    };
    // The rows for entry 5 show that its sound sets take precedence over its plain question list,
    // whose text "no sound" is expected in none of them, and that the first of the two "ee" sets
    // is taken. An unknown sound fails and does not fall back on the plain list.
    const Case cases[] = {
        {"stage 1 activity 2 begins at level 5", 1, 2, 5, "", 1, {"first"}, ""},
        {"level 6 is the second entry whatever its number says", 1, 2, 6, "", 2, {"second", "second b"}, ""},
        {"the same position in another stage", 3, 2, 2, "", 2, {"second", "second b"}, ""},
        {"a level below 5 in activity 2 of stage 1", 1, 2, 4, "", 0, {},
         "Should not be able to access this game/activity combination on this level"},
        {"a level past the document's last entry", 3, 1, 6, "", 0, {}, "no level entry at position 6"},
        {"a level whose question list is empty", 1, 2, 7, "", 0, {}, "There was an error in loading questions."},
        {"a level without questions or sounds", 1, 2, 8, "", 0, {}, "There was an error in loading questions."},
        {"sound sets: the first set of the sound", 2, 1, 5, "ee", 5, {"ee one"}, ""},
        {"sound sets: another sound", 2, 1, 5, "ea", 5, {"ea one"}, ""},
        {"sound sets: a sound without a set", 2, 1, 5, "oo", 0, {}, "has no question set for the sound oo"},
        {"sound sets: a set left without questions", 2, 1, 5, "ai", 0, {}, "There was an error in loading questions."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = JSONReader::GetQuestionSet(c.stage, c.activity, c.level, c.sound);
        if (c.position == 0) {
            ASSERT_FALSE(set);
            // Rows give only a part of the message, so it is searched for rather than compared
            // whole.
            EXPECT_NE(set.Error().find(c.error), std::string::npos) << set.Error();
            continue;
        }
        ASSERT_TRUE(set) << set.Error();
        EXPECT_EQ(set->position, c.position);
        std::vector<std::string> texts;
        for (const auto& q : set->questions) texts.push_back(q.question_text);
        EXPECT_EQ(texts, c.texts);
    }
}

// GetData tells a list given empty (the third entry) from one left out (the fourth), though both
// end in the same error from GetQuestionSet. The fifth entry has both kinds of list and yields its
// sounds.
TEST_F(MmReader, ListsLeftOutOfTheDocumentAreNone) {
    Read(kDocument);
    const auto& levels = JSONReader::Stage().levels;
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<const std::vector<JSONQuestion>*>(levels[0].GetData()));
    EXPECT_TRUE(std::holds_alternative<const std::vector<JSONQuestion>*>(levels[2].GetData()));  // given, empty
    EXPECT_TRUE(std::holds_alternative<std::monostate>(levels[3].GetData()));                     // left out
    EXPECT_TRUE(std::holds_alternative<const std::vector<JSONSoundStage2>*>(levels[4].GetData()));
}

// The document gives four thresholds and the fourth, 0.95, is dropped. A shorter list is kept as
// it is, not padded to three.
TEST_F(MmReader, OnlyTheFirstThreeThresholdsCount) {
    Read(kDocument);
    EXPECT_EQ(JSONReader::ScoreThresholds(), (std::vector<double>{0.5, 0.7, 0.9}));
    Read(R"({"score_thresholds": [{"threshold": 0.25}], "levels": []})");
    EXPECT_EQ(JSONReader::ScoreThresholds(), (std::vector<double>{0.25}));
}

// A good document is read first, so the empty level list proves that a failed read clears the
// earlier one. Stage 1, activity 2, level 5 had a set in that document and now fails.
TEST_F(MmReader, AnUnreadableDocumentLeavesNoLevels) {
    Read(kDocument);
    Engine::LogCapture log;
    JSONReader::SetJsonFile(Engine::Assets::TextAsset{"Assets/JSONFiles/stage1_act2.json", "{\"levels\": [ oops"});
    EXPECT_FALSE(JSONReader::ReadInJSON());
    EXPECT_TRUE(log.ContainsSubstring("stage1_act2.json could not be read"));
    EXPECT_TRUE(JSONReader::Stage().levels.empty());
    EXPECT_FALSE(JSONReader::GetQuestionSet(1, 2, 5, ""));
}

}  // namespace
}  // namespace Quendle::MegaMatch
