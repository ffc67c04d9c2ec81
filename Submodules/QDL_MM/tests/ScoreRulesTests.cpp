// Question scores, the percent and its stars at and around each threshold (only thresholds
// strictly exceeded count), categories, the score file's name, the keys and resume positions.
#include "Submodules/QDL_MM/ScoreRules.h"

#include <array>

#include <gtest/gtest.h>

namespace Quendle::MegaMatch {
namespace {

// Checks the scoring rules as plain functions, with no scene or player: inputs go in from tables
// and the results are compared directly. Wrong answers become question scores, the scores become a
// percent, and the percent is held against thresholds to give stars. The remaining tables pin down
// how an instruction maps to a category, how names and keys are put together, and where a stored
// question number resumes. This helper turns a list of wrong-answer counts into questions whose
// score and mistake count agree.
std::vector<Question> Scored(std::initializer_list<int> mistakes) {
    std::vector<Question> out;
    for (int m : mistakes) {
        Question q;
        q.question_score = QuestionScoreFor(m);
        q.mistakes_made = m;
        out.push_back(q);
    }
    return out;
}

// Stars are one plus the number of thresholds exceeded, so even a percent of 0 earns one star and
// passing all three earns four.
TEST(MmStars, OnlyThresholdsStrictlyExceededCount) {
    constexpr std::array<double, 3> kThresholds{0.5, 0.7, 0.9};
    struct Case {
        const char* name;
        std::vector<Question> questions;
        double percent;
        int stars;
    };
    // The percent is the points won over two per question: 0, 1, 3, 0, 0 wrong gives 2 + 1 + 0 + 2
    // + 2 = 7 of 10, or 0.7. That exceeds 0.5 but not 0.7, hence two stars. An empty list must
    // give 0, not 0 / 0.
    const Case cases[] = {
        {"0, 1, 3, 0, 0 wrong answers: exactly 0.7", Scored({0, 1, 3, 0, 0}), 0.7, 2},
        {"all right at once", Scored({0, 0, 0, 0}), 1.0, 4},
        {"exactly 0.9", Scored({0, 0, 0, 0, 0, 0, 0, 0, 1, 1}), 0.9, 3},
        {"just above 0.9", Scored({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 0.95, 4},
        {"exactly 0.5", Scored({1, 1}), 0.5, 1},
        {"just above 0.5", Scored({0, 1, 1, 1, 1}), 0.6, 2},
        {"just above 0.7", Scored({0, 0, 0, 1}), 0.875, 3},
        {"nothing right at once", Scored({2, 5}), 0.0, 1},
        {"no questions", {}, 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double percent = GamePercent(c.questions);
        EXPECT_DOUBLE_EQ(percent, c.percent);
        // Uses the computed percent, not the table's. EXPECT_DOUBLE_EQ forgives a tiny rounding
        // error but the strict comparison here does not: 0.7000000000000001, which 7 * 0.1 yields,
        // would earn a third star.
        EXPECT_EQ(StarsFor(percent, kThresholds), c.stars);
    }
    EXPECT_EQ(QuestionScoreFor(0), 2);
    EXPECT_EQ(QuestionScoreFor(1), 1);
    EXPECT_EQ(QuestionScoreFor(3), 0);
}

TEST(MmCategories, FollowTheInstructionTable) {
    struct Case {
        const char* instruction;
        int stage;
        int activity;
        const char* category;
    };
    // A listed instruction decides the category whatever the stage and activity, as the pronoun
    // row in stage 1 shows. An unlisted or empty one falls back to "words" in stage 1, activity 1,
    // and to "reading" in the other rows.
    const Case cases[] = {
        {"read_the_verb_and_choose_it_in_the_correct_tense", 3, 2, "tense"},
        {"choose_a_correct_pronoun", 3, 2, "pronouns"},
        {"choose_the_correct_spelling_rule", 4, 2, "spelling rule"},
        {"select_the_correct_spelling_pattern", 4, 2, "spelling patterns"},
        {"select_the_correct_category_for_the_noun", 3, 2, "nouns"},
        {"look_at_the_picture_and_choose_a_rhyming_word", 3, 2, "rhyming words"},
        {"select_correct_sound", 4, 2, "sounds"},
        {"select_correct_part_of_speech_MISSING", 4, 2, "part of speech"},
        {"select_the_correct_word", 4, 2, "plural possessive"},
        {"read_the_word_and_then_choose_the_picture_with_the_correct_homophone", 3, 2, "homophones"},
        {"match_the_collective_noun_to_the_correct_word", 4, 2, "collective nouns"},
        {"choose_a_correct_pronoun", 1, 1, "pronouns"},
        {"Choose_a_correct_pronoun", 3, 2, "reading"},  // case-sensitive
        {"select_the_correct_answer", 1, 1, "words"},
        {"", 1, 1, "words"},
        {"select_the_correct_answer", 1, 2, "reading"},
        {"read_the_sentence_and_then_find_the_correct_picture", 2, 1, "reading"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Categorize(c.instruction, c.stage, c.activity), c.category)
            << c.instruction << " in stage " << c.stage << ", activity " << c.activity;
}

TEST(MmNames, FileAndKeysForStagesOneAndTwo) {
    struct Case {
        const char* user;
        int stage;
        int level;
        const char* sound;
        int activity;
        const char* file;
        const char* questionKey;
        const char* attemptKey;
    };
    // The file name carries neither user nor activity, and has the sound in the stage 2 row but
    // not in the stage 1 row with "sh". The two keys order their parts differently: the question
    // key puts the sound before the activity, the attempt key after it, and the attempt key leaves
    // "sh" out in stage 1.
    const Case cases[] = {
        {"amy", 1, 1, "", 1, "MegaMatchScore_1.1.json", "amy.stage1.level1.act1.question",
         "useramy.stage1.level1.act1.MMLevelScoreDateTime"},
        {"amy", 1, 4, "", 2, "MegaMatchScore_1.4.json", "amy.stage1.level4.act2.question",
         "useramy.stage1.level4.act2.MMLevelScoreDateTime"},
        {"amy", 2, 3, "ee", 1, "MegaMatchScore_2.3.ee.json", "amy.stage2.level3.soundee.act1.question",
         "useramy.stage2.level3.act1.soundee.MMLevelScoreDateTime"},
        // the question key carries a chosen sound in every stage; a blank one leaves no part
        {"amy", 1, 5, "sh", 2, "MegaMatchScore_1.5.json", "amy.stage1.level5.soundsh.act2.question",
         "useramy.stage1.level5.act2.MMLevelScoreDateTime"},
        {"amy", 1, 5, "  ", 2, "MegaMatchScore_1.5.json", "amy.stage1.level5.act2.question",
         "useramy.stage1.level5.act2.MMLevelScoreDateTime"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.questionKey);
        EXPECT_EQ(ScoreFileName(c.stage, c.level, c.sound), c.file);
        EXPECT_EQ(QuestionKey(c.user, c.stage, c.level, c.sound, c.activity), c.questionKey);
        // Activity and sound are passed in the opposite order to QuestionKey.
        EXPECT_EQ(AttemptTimeKey(c.user, c.stage, c.level, c.activity, c.sound), c.attemptKey);
    }
}

TEST(MmResume, AStoredNumberOutsideTheSetStartsAgainAtOne) {
    using Kind = ResumePosition::Kind;
    struct Case {
        const char* name;
        int stored;
        std::size_t setSize;
        int question;
        Kind kind;
    };
    // Stored numbers count from 1, so 1 to 6 are valid in a set of six. Both 7 and 9 are past the
    // end, and 0 and below are invalid.
    const Case cases[] = {
        {"fresh", 1, 6, 1, Kind::InSet},
        {"mid-level", 4, 6, 4, Kind::InSet},
        {"the last question", 6, 6, 6, Kind::InSet},
        {"after the last question", 7, 6, 1, Kind::PastEnd},
        {"stale: a longer set's number", 9, 6, 1, Kind::PastEnd},
        {"stale: nothing readable stored", 0, 6, 1, Kind::Invalid},
        {"stale: negative", -3, 6, 1, Kind::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored number is signed and the set size unsigned: compared directly, -3 would
        // convert to a huge value and look past the end. The negative row holds it to Invalid.
        auto position = ResolveStoredQuestion(c.stored, c.setSize);
        EXPECT_EQ(position.question, c.question);
        // Both kinds of stale number resume at question 1, so the kind alone tells a finished
        // level from an unusable value.
        EXPECT_EQ(position.kind, c.kind);
    }
}

}  // namespace
}  // namespace Quendle::MegaMatch
