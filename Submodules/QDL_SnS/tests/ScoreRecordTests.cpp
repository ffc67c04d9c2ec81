// Sounds and Symbols' score records: percent, stars, duration text, names and JSON form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/LevelScore.h"
#include "engine/core/Text.h"

using namespace Quendle::SoundsAndSymbols;

namespace {

// Builds answers that carry a score and nothing else, so the other fields keep their defaults. The
// list may be shorter than the level, which is how the cases below stand for unanswered questions.
std::vector<QuestionScore> Scored(std::vector<int> scores) {
    std::vector<QuestionScore> out;
    for (int s : scores) {
        QuestionScore q;
        q.question_score = s;
        out.push_back(q);
    }
    return out;
}

// A question is worth up to 2 points, so the percent is the sum over twice the level's question
// count: the fourth case has 17 points of 20, giving 0.85. The divisor is the level's size and not
// the number of answers, so {2, 2} in a level of five gives 4 / 10 = 0.4. A level of size 0 has to
// give 0 rather than divide by it.
TEST(SnsStars, PercentInSinglePrecisionReachesAThresholdItEquals) {
    struct Case {
        std::vector<int> scores;
        int levelQuestions;
        float percent;
        int stars;
    } cases[] = {
        {{2, 2, 0, 0, 0}, 5, 0.4f, 2},       // exactly 0.4
        {{2, 2, 2, 0, 0}, 5, 0.6f, 3},       // exactly 0.6
        {{2, 2, 2, 2, 0}, 5, 0.8f, 4},       // exactly 0.8
        {{2, 2, 2, 2, 2, 2, 2, 2, 0, 1}, 10, 0.85f, 4},
        {{2, 2, 2, 1, 0, 0, 0, 0, 0, 0}, 10, 0.35f, 1},
        {{2, 2, 2, 2, 2, 1, 0, 0, 0, 0}, 10, 0.55f, 2},
        {{2, 2, 2, 2, 2, 2, 2, 1, 0, 0}, 10, 0.75f, 3},
        {{2, 2}, 5, 0.4f, 2},                // unanswered questions count as 0
        {{}, 0, 0.0f, 1},                    // a level without questions
    };
    for (const auto& c : cases) {
        float percent = GamePercent(Scored(c.scores), c.levelQuestions);
        // Exact equality is needed here: a percent one float step below 0.6f would look the same
        // in print and still cost a star.
        EXPECT_EQ(percent, c.percent);
        EXPECT_EQ(StarsForPercent(percent, GlobalData::scoreThresholds), c.stars) << c.percent;
    }
    // One step of single precision either side of each threshold.
    int stars = 2;
    // The count starts at 2 because a percent below the first threshold still earns one star. Each
    // threshold adds one more, so the list has to be in ascending order.
    for (float t : GlobalData::scoreThresholds) {
        EXPECT_EQ(StarsForPercent(std::nextafter(t, 0.0f), GlobalData::scoreThresholds), stars - 1) << t;
        EXPECT_EQ(StarsForPercent(t, GlobalData::scoreThresholds), stars) << t;
        EXPECT_EQ(StarsForPercent(std::nextafter(t, 1.0f), GlobalData::scoreThresholds), stars) << t;
        ++stars;
    }
}

// Hundredths are cut off, not rounded: 65.437 s gives .43, where rounding would give .44. Hours
// wrap after a day, so 90000 s, which is 25 hours, reads 01:00:00.00.
TEST(SnsDurationText, HoursMinutesSecondsAndWholeHundredths) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{65.437, "00:01:05.43"}, {3661.5, "01:01:01.50"}, {0, "00:00:00.00"}, {90000, "01:00:00.00"}};
    for (const auto& c : cases) EXPECT_EQ(DurationText(Engine::TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;
}

TEST(SnsScoreNames, FileNameAndAttemptKeyCarryTheSoundOnlyOnStageTwo) {
    struct Case {
        int stage, level;
        std::optional<std::string> sound;
        const char* file;
        const char* key;
    } cases[] = {
        {1, 4, std::nullopt, "SoundsAndSymbolsScore_1.4.12-26-2026_09-05-07.json", "SnSLevelScoreDateTime_useramy.stage1.level4"},
        {1, 2, "ee", "SoundsAndSymbolsScore_1.2.12-26-2026_09-05-07.json", "SnSLevelScoreDateTime_useramy.stage1.level2"},
        {2, 4, "ee", "SoundsAndSymbolsScore_2.4.ee.12-26-2026_09-05-07.json", "SnSLevelScoreDateTime_useramy.stage2.level4.soundee"},
        {2, 1, std::nullopt, "SoundsAndSymbolsScore_2.1..12-26-2026_09-05-07.json", "SnSLevelScoreDateTime_useramy.stage2.level1.sound"},
    };
    // The one timestamp shows every replacement a file name needs: slashes and colons become
    // hyphens and the space an underscore. On stage 2 a missing sound leaves its place empty,
    // hence the two dots in "2.1..", while stage 1 drops even a sound that is given.
    for (const auto& c : cases) {
        EXPECT_EQ(ScoreFileName(c.stage, c.level, c.sound, "12/26/2026 09:05:07"), c.file);
        EXPECT_EQ(AttemptKey("amy", c.stage, c.level, c.sound), c.key);
    }
}

TEST(SnsLevelScore, CountsTheLevelsQuestionsByCategory) {
    LevelScore level;
    level.num_C_CONS = 5;  // recounted from 0
    std::vector<JsonQuestion> questions(5);
    questions[0].category = "C_CONS";
    questions[1].category = "C_CONS";
    questions[2].category = "SV_COM";
    questions[3].category = "CD_CONS";
    questions[4].category = "C_BEG";  // a Word Builder category: counted nowhere
    level.CalcMistakeCodesPerLevel(questions);
    EXPECT_EQ(level.num_C_CONS, 2);
    EXPECT_EQ(level.num_SV_COM, 1);
    EXPECT_EQ(level.num_CD_CONS, 1);
    // The sum catches the C_BEG question landing in one of these three counters, which would make
    // it 1.
    EXPECT_EQ(level.num_CC_CONS + level.num_SV_RARE + level.num_EV_COM, 0);
}

// The path starts at QUENDLE_SOURCE_DIR, or at the working directory when that is not set. A file
// that cannot be opened yields empty text, so the comparison fails instead of the read. Trimming
// keeps a final newline in the file from counting as a difference.
std::string ReadGolden(const std::string& name) {
    const char* dir = std::getenv("QUENDLE_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/Submodules/QDL_SnS/tests/golden/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::Trim(text.str());
}

TEST(SnsLevelScoreJson, MatchesTheGoldenRecord) {
    LevelScore level;
    level.stage = 2;
    level.level = 1;
    level.sound_name = "sh";
    level.attempt_datetime = "12/26/2026 09:00:00";
    level.game_percent = 0.85f;  // shortest single-precision text, not 0.8500000238418579
    QuestionScore first;
    first.question_id = 2;
    first.time_to_answer = "00:00:03.20";
    first.bubble_codes = {"ch", "th"};
    first.mistake_category = "CD_CONS";
    first.question_datetime = "12/26/2026 09:00:04";
    first.question_score = 0;
    QuestionScore second;
    second.question_id = 1;
    second.time_to_answer = "00:01:05.43";
    second.mistake_category = "CD_CONS";
    second.question_datetime = "12/26/2026 09:01:10";
    second.question_score = 2;
    level.questions = {first, second};
    level.sounds_played = {"sh", "sh", "ch"};
    level.times_screen_filled = 1;
    level.times_instruction_played = 3;
    level.num_CD_CONS = 2;
    // The whole text is compared, so field order, spacing and number format all count, not just
    // the values.
    EXPECT_EQ(Engine::Json::ToJson(level), ReadGolden("sns_level_score.json"));

    // A whole number has to keep its decimal part. The comma in the searched text marks the end of
    // the value, so "1.00" would not match either.
    level.game_percent = 1.0f;
    EXPECT_NE(Engine::Json::ToJson(level).find("\"game_percent\":1.0,"), std::string::npos);
}

}  // namespace
