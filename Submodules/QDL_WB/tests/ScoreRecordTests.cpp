// Word Builder's score records: weights, scores, stars, duration text, names and JSON form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/LevelScore.h"
#include "Submodules/QDL_WB/tests/ReaderFixture.h"
#include "engine/core/Text.h"

using namespace Quendle::WordBuilder;
using ::testing::ElementsAre;

namespace {

// Checks the score records on their own, without a scene or a player. A word's record takes its
// weights from the word and the stage, calcWordScore subtracts the mistakes it holds at that
// moment, and the level's record collects the words and turns their sums into a ratio, from which
// the stars follow. The later tests pin the texts others depend on: durations, file names,
// preference keys and the JSON form. MakeWord fills in only the fields these sums and counts use,
// so its words have no id, picture or clip.
JsonWord MakeWord(std::string word, int claps, std::string sounding, std::vector<std::string> keys,
                  std::vector<std::string> categories) {
    JsonWord w;
    w.word = std::move(word);
    w.claps = claps;
    w.sounding = std::move(sounding);
    w.word_building = std::move(keys);
    w.categories = std::move(categories);
    return w;
}

// From stage 2 on, counting the claps, each clap's sounds, each code and each spelling item weigh
// 2. "sunshine" has two claps and six sounds, so 2 + 4 + 12 + 12 = 30; the comma in "111,231" only
// parts the claps. On stage 1 "sat" keeps 2 for its sounds and 6 for spelling.
TEST(WordScoreWeights, TwoPointsPerItemAndStageOneHasNoClappingOrCoding) {
    struct Case {
        const char* name;
        JsonWord word;
        int stage;
        int sound, code, spelling, weight;
    } cases[] = {
        {"stage 1, one clap, three sounds", MakeWord("sat", 1, "111", {"s", "a", "t"}, {}), 1, 2, 0, 6, 8},
        {"stage 2, two claps, six sounds",
         MakeWord("sunshine", 2, "111,231", {"s", "u", "n", "sh", "i-e", "n"}, {}), 2, 4, 12, 12, 30},
        {"stage 4, one clap, four sounds", MakeWord("chest", 1, "2111", {"ch", "e", "s", "t"}, {}), 4, 2, 8, 8, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordScore s(c.word, c.stage);
        EXPECT_EQ(s.sound_weight, c.sound);
        EXPECT_EQ(s.code_weight, c.code);
        EXPECT_EQ(s.spelling_weight, c.spelling);
        EXPECT_EQ(s.word_weight, c.weight);
        s.calcWordScore();
        EXPECT_EQ(s.word_score, c.weight);  // no mistakes: full weight
    }
}

// Code and spelling mistakes cost one point for each entry in their lists, whatever the entry
// says, so the result here is 10. The score is worked out only when calcWordScore is called, so
// mistakes have to be in place first.
TEST(WordScoreWeights, ScoreLosesEachCountedMistake) {
    WordScore s(MakeWord("ship", 1, "211", {"sh", "i", "p"}, {}), 2);  // weight 2 + 2 + 6 + 6 = 16
    s.num_clap_mistakes = 2;
    s.num_sound_options_mistakes = 1;
    s.sound_code_mistakes = {"2", "2"};
    s.spelling_mistakes = {"SV_COM"};
    s.calcWordScore();
    EXPECT_EQ(s.word_score, 16 - 2 - 1 - 2 - 1);
}

TEST(LevelStars, RatioInDoublePrecisionAgainstSinglePrecisionThresholds) {
    // 0.6f and 0.8f lie just above their decimals and 0.7f just below, so an exact 0.6 or 0.8
    // stays under its threshold while an exact 0.7 reaches it.
    struct Case {
        long long score, weight;
        int stars;
    } cases[] = {
        {0, 10, 1},          {59, 100, 1},        {3, 5, 1},         {600000001, 1000000000, 1},
        {6000001, 10000000, 2}, {61, 100, 2},     {13, 20, 2},       {69, 100, 2},
        {699999, 1000000, 2}, {7, 10, 3},         {71, 100, 3},      {79, 100, 3},
        {4, 5, 3},           {80000001, 100000000, 3}, {8000001, 10000000, 4}, {81, 100, 4}, {1, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::Format("{0}/{1}", c.score, c.weight));
        // Both numbers are made double before dividing; whole-number division would give 0 for
        // each ratio below 1, and float would blur the cases next to a threshold. 0.600000001, for
        // example, lies under 0.6f, about 0.600000024, and must stay at 1 star.
        double ratio = static_cast<double>(c.score) / static_cast<double>(c.weight);
        EXPECT_EQ(StarsForPercent(ratio, GlobalData::scoreThresholds), c.stars);
    }
    // With no words the total weight is 0, and the result has to be 0.0 and not the outcome of 0 /
    // 0.
    EXPECT_EQ(LevelScore().CalcGamePercent(), 0.0);  // nothing weighed yet
}

// Points and weights are summed first and divided once: 17 / 20 = 0.85. The mean of the three
// ratios would be 0.875, so long words count for more than short ones.
TEST(LevelStars, GamePercentSumsOverTheWords) {
    LevelScore level;
    for (auto [score, weight] : {std::pair{8, 8}, std::pair{5, 8}, std::pair{4, 4}}) {
        WordScore w;
        // AddWord replaces an entry with the same word, so each needs its own name: w88, w58 and
        // w44.
        w.word = Engine::Format("w{0}", score * 10 + weight);
        w.word_score = score;
        w.word_weight = weight;
        level.AddWord(w);
    }
    EXPECT_DOUBLE_EQ(level.CalcGamePercent(), 17.0 / 20.0);
}

// Hundredths are cut off, not rounded: 65.437 gives .43 and 0.009 gives .00. Whole days drop out,
// so a day and 61.5 seconds reads as 00:01:01.50.
TEST(DurationTextForm, HoursMinutesSecondsAndWholeHundredths) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00:00.00"}, {65.437, "00:01:05.43"}, {3723.456, "01:02:03.45"}, {0.009, "00:00:00.00"},
                 {86400 + 61.5, "00:01:01.50"}};
    for (const auto& c : cases) EXPECT_EQ(DurationText(Engine::TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;
}

// Stages 1 and 3 are given a sound as well, to show that it is left out of both texts there. On
// stage 2 leaving it out would make the sounds of a level share one attempt.
TEST(ScoreNames, FileNameAndAttemptKeyCarryTheSoundOnlyOnStageTwo) {
    struct Case {
        int stage, level;
        const char* sound;
        const char* file;
        const char* key;
    } cases[] = {
        {1, 1, "", "WordBuildingScore_1.1.12-26-2026_09-05-00.json", "WBLevelScoreDateTime_useramy.stage1.level1"},
        {1, 2, "sh", "WordBuildingScore_1.2.12-26-2026_09-05-00.json", "WBLevelScoreDateTime_useramy.stage1.level2"},
        {2, 1, "sh", "WordBuildingScore_2.1.sh.12-26-2026_09-05-00.json",
         "WBLevelScoreDateTime_useramy.stage2.level1.soundsh"},
        {3, 4, "ee", "WordBuildingScore_3.4.12-26-2026_09-05-00.json", "WBLevelScoreDateTime_useramy.stage3.level4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScoreFileName(c.stage, c.level, c.sound, "12/26/2026 09:05:00"), c.file);
        EXPECT_EQ(AttemptKey("amy", c.stage, c.level, c.sound), c.key);
    }
}

// The digits of both words are counted by code: five 1s as num_button, one 2 as num_line, one 3 as
// num_smile and one 4 as num_stand_alone. The comma counts as nothing, and a category without a
// counter is passed over.
TEST(LevelScoreCounts, CountsCodesAndCategoriesOfTheGivenWords) {
    LevelScore level(2, 1, "sh", "12/26/2026 09:05:00");
    level.num_button = 9;  // recounted from 0
    level.CalcMistakeCodesPerLevel({
        MakeWord("sunshine", 2, "111,231", {}, {"C_BEG", "SV_COM", "C_END", "CD_BEG", "LV_COM_MID", "C_END"}),
        MakeWord("odd", 1, "41", {}, {"EV_RARE", "NOT_A_CATEGORY"}),
    });
    EXPECT_EQ(level.num_button, 5);
    EXPECT_EQ(level.num_line, 1);
    EXPECT_EQ(level.num_smile, 1);
    EXPECT_EQ(level.num_stand_alone, 1);
    EXPECT_EQ(level.num_C_BEG, 1);
    EXPECT_EQ(level.num_C_END, 2);
    EXPECT_EQ(level.num_CD_BEG, 1);
    EXPECT_EQ(level.num_LV_COM_MID, 1);
    EXPECT_EQ(level.num_SV_COM, 1);
    EXPECT_EQ(level.num_EV_RARE, 1);
    // Counts start at 0 and only go up, so a sum of 0 shows that each of these four is 0.
    EXPECT_EQ(level.num_SV_RARE + level.num_CC_END + level.num_CD_END + level.num_LV_RARE, 0);
}

TEST(LevelScoreCounts, AWordSavedAgainReplacesItsRecord) {
    LevelScore level;
    WordScore first;
    first.word = "sat";
    first.per_key_time = {"00:00:01.00"};
    WordScore other;
    other.word = "pin";
    level.AddWord(first);
    level.AddWord(other);
    WordScore again;
    again.word = "sat";
    again.per_key_time = {"00:00:02.00"};
    // The new record takes the old one's place, so "sat" stays first and the order of play is
    // kept.
    level.AddWord(again);
    ASSERT_EQ(level.words.size(), 2u);
    EXPECT_EQ(level.words[0].word, "sat");
    EXPECT_THAT(level.words[0].per_key_time, ElementsAre("00:00:02.00"));
    EXPECT_EQ(level.words[1].word, "pin");
}

// Trimming takes off the line end a text file closes with, which ToJson does not write. A file
// that cannot be opened gives empty text, and the comparison then fails.
std::string ReadGolden(const std::string& name) {
    std::ifstream in(WordBuilderTests::SourceDir() + "/Submodules/QDL_WB/tests/golden/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::Trim(text.str());
}

// The whole text is compared, so a renamed field, a changed order or another number format fails
// here. The fields are set by hand, scores included: "ship" has 16 - 1 - 1 - 2 = 12.
TEST(LevelScoreJson, MatchesTheGoldenRecord) {
    LevelScore level(2, 1, "sh", "12/26/2026 09:00:00");
    WordScore ship;
    ship.word = "ship";
    ship.question_datetime = "12/26/2026 09:00:41";
    ship.overall_time = "00:00:41.25";
    ship.clap_time = "00:00:03.50";
    ship.sound_options_time = "00:00:05.00";
    ship.overall_sound_code_time = "00:00:09.75";
    ship.per_sound_code_time = {"00:00:04.00", "00:00:03.00", "00:00:02.75"};
    ship.word_building_time = "00:00:15.10";
    ship.per_key_time = {"00:00:06.00", "00:00:05.00", "00:00:04.10"};
    ship.num_clap_mistakes = 1;
    ship.sound_weight = 2;
    ship.code_weight = 6;
    ship.sound_code_mistakes = {"2"};
    ship.spelling_weight = 6;
    ship.spelling_mistakes = {"SV_COM", "SV_COM"};
    ship.num_help_clicked = 1;
    ship.word_weight = 16;
    ship.word_score = 12;
    // "shop" starts as a copy so that weights and times agree; just the word, mistakes, clicks and
    // score are changed.
    WordScore shop = ship;
    shop.word = "shop";
    shop.num_clap_mistakes = 0;
    shop.sound_code_mistakes = {};
    shop.spelling_mistakes = {};
    shop.num_help_clicked = 0;
    shop.num_symbols_clicked = 2;
    shop.word_score = 16;
    level.words = {ship, shop};
    level.game_percent = level.CalcGamePercent();  // 28 / 32 = 0.875
    level.num_button = 4;
    level.num_line = 2;
    level.num_CD_BEG = 2;
    level.num_SV_COM = 2;
    level.num_C_END = 2;
    EXPECT_EQ(Engine::Json::ToJson(level), ReadGolden("wb_level_score.json"));

    // Read back, it gives the same text (the continued attempt's file is read this way).
    auto back = Engine::Json::FromJson<LevelScore>(Engine::Json::ToJson(level));
    ASSERT_TRUE(back);
    EXPECT_EQ(Engine::Json::ToJson(*back), Engine::Json::ToJson(level));

    // A whole ratio keeps its real form.
    LevelScore full(1, 1, "", "12/26/2026 09:00:00");
    // The ratio must be written as 1.0 and not as 1, so that the field reads as a real number even
    // when it is whole.
    full.game_percent = 1.0;
    EXPECT_THAT(Engine::Json::ToJson(full), ::testing::StartsWith(
        R"({"stage":1,"level":1,"sound_name":"","attempt_datetime":"12/26/2026 09:00:00","game_percent":1.0,"words":[],"num_button":0,)"));
}

}  // namespace
