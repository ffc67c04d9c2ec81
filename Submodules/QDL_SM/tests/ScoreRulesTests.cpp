// Turn scores, the game percent and its stars at and around each threshold, the record's
// duration text, the attempt file's name, the preference keys and the resume index.
#include "Submodules/QDL_SM/ScoreRules.h"

#include <array>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace Quendle::SoundManipulation {
namespace {

// Ascending limits, each adding one star when reached: under 0.4 gives 1 star, from 0.4 gives 2,
// from 0.6 gives 3 and from 0.8 gives 4.
constexpr std::array<float, 3> kThresholds{0.4f, 0.6f, 0.8f};

// A chain of n words has n - 1 turns worth two points each, so 7 points in five words is 7 / 8 =
// 0.875. The rows that land on a limit need a float percent: 0.8f is slightly more than 0.8, so a
// percent of 8 / 10 kept in double would compare below it and lose a star.
TEST(SmStars, PercentReachesAThresholdWhenEqualInSinglePrecision) {
    struct Case {
        int sum;
        std::size_t words;
        float percent;
        int stars;
    };
    // 21 words make 20 turns and 40 points, so 31 and 33 points give 0.775 and 0.825. The rows
    // without a turn have no points to divide by; a plain 0 / 0 would be NaN and fail the
    // comparison, so 0 percent and one star are required.
    const Case cases[] = {
        // five words: four turns, 8 points
        {8, 5, 1.0f, 4}, {7, 5, 0.875f, 4}, {6, 5, 0.75f, 3}, {5, 5, 0.625f, 3}, {4, 5, 0.5f, 2}, {3, 5, 0.375f, 1},
        {0, 5, 0.0f, 1},
        // six words: ten points; 8, 6 and 4 land exactly on the thresholds and reach them
        {9, 6, 0.9f, 4}, {8, 6, 0.8f, 4}, {7, 6, 0.7f, 3}, {6, 6, 0.6f, 3}, {5, 6, 0.5f, 2}, {4, 6, 0.4f, 2},
        {3, 6, 0.3f, 1},
        // just below and above a threshold
        {31, 21, 0.775f, 3}, {33, 21, 0.825f, 4},
        // a chain with no turn
        {0, 1, 0.0f, 1}, {0, 0, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << " of " << c.words << " words");
        float percent = GamePercent(c.sum, c.words);
        // This check tolerates a few units of rounding, so it is the star count after it that
        // shows whether a limit was reached exactly.
        EXPECT_FLOAT_EQ(percent, c.percent);
        EXPECT_EQ(StarsFor(percent, kThresholds), c.stars);
    }
}

TEST(SmStars, TurnScoreCountsEveryMistake) {
    struct Case {
        int slotMistakes;
        int wrongCodes;
        int score;
    };
    // Both kinds of mistake cost one point from a full score of two, and the result stops at zero:
    // 2 and 5 mistakes give 0, not -5.
    const Case cases[] = {{0, 0, 2}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}, {0, 2, 0}, {3, 0, 0}, {2, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TurnScore(c.slotMistakes, c.wrongCodes), c.score) << c.slotMistakes << " + " << c.wrongCodes;
}

TEST(SmRecordTexts, DurationIsHoursMinutesSecondsAndHundredths) {
    struct Case {
        std::int64_t milliseconds;
        const char* text;
    };
    // 3'723'456 ms is 1 h, 2 min and 3.456 s; the last digit is cut, which leaves 03.45.
    const Case cases[] = {
        {0, "00:00:00.00"},
        {4'500, "00:00:04.50"},
        {9'129, "00:00:09.12"},                               // hundredths are whole, not rounded
        {3'723'456, "01:02:03.45"},
        {(26 * 3600 + 5 * 60 + 7) * 1000LL + 80, "02:05:07.08"},  // a day and more keeps the hours of the day
    };
    // A time span counts ticks of 100 ns, 10'000 to the millisecond.
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(Engine::TimeSpan(c.milliseconds * 10'000)), c.text) << c.milliseconds;
}

TEST(SmRecordTexts, FileNameAndKeysCarryTheSoundOnlyInStageTwo) {
    struct Case {
        int stage;
        int level;
        const char* sound;
        const char* file;
        const char* attemptKey;
        const char* resumeKey;
    };
    // The second row passes a sound in stage 1 and expects it in none of the three texts.
    const Case cases[] = {
        {1, 1, "", "SoundManipulationScore_1.1.10-08-2023_14-03-22.json",
         "SMLevelScoreDateTime_useramy.stage1.level1", "amy.CurrentQuestion_1.1"},
        {1, 11, "sh", "SoundManipulationScore_1.11.10-08-2023_14-03-22.json",
         "SMLevelScoreDateTime_useramy.stage1.level11", "amy.CurrentQuestion_1.11"},
        {2, 4, "a-e", "SoundManipulationScore_2.4.a-e.10-08-2023_14-03-22.json",
         "SMLevelScoreDateTime_useramy.stage2.level4.sounda-e", "amy.CurrentQuestion_2.4.a-e"},
        {2, 1, "sh", "SoundManipulationScore_2.1.sh.10-08-2023_14-03-22.json",
         "SMLevelScoreDateTime_useramy.stage2.level1.soundsh", "amy.CurrentQuestion_2.1.sh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The date's slashes and colons become dashes and its space an underscore, since a slash
        // would split the file name into folders.
        EXPECT_EQ(AttemptFileName(c.stage, c.level, c.sound, "10/08/2023 14:03:22"), c.file);
        EXPECT_EQ(AttemptTimeKey("amy", c.stage, c.level, c.sound), c.attemptKey);
        EXPECT_EQ(ResumeKey("amy", c.stage, c.level, c.sound), c.resumeKey);
    }
}

TEST(SmResume, AStoredTurnOutsideTheChainStartsFromTheBeginning) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        std::size_t words;
        int turn;
        bool warned;
    };
    // Valid turns run from 0 to words - 2, so five words accept 0 to 3. With one word even a
    // stored 0 is out of range and warns, while an absent value starts at 0 silently.
    const Case cases[] = {
        {"fresh: nothing stored", std::nullopt, 5, 0, false},
        {"fresh: stored 0", 0, 5, 0, false},
        {"mid-level", 2, 5, 2, false},
        {"the last turn", 3, 5, 3, false},
        {"stale: one past the last turn", 4, 5, 0, true},
        {"stale: a longer chain's index", 12, 5, 0, true},
        {"stale: negative", -1, 5, 0, true},
        {"a chain of one word has no turn", 0, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps one row's warning from counting for the next.
        Engine::LogCapture log;
        EXPECT_EQ(ResumeTurnIndex(c.stored, c.words), c.turn);
        EXPECT_EQ(!log.Entries().empty(), c.warned) << log.Dump();
    }
}

}  // namespace
}  // namespace Quendle::SoundManipulation
