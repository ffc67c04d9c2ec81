// The reels' rules without a scene: filling a reel with distractors and shuffling it, the
// vowel shading, reading a cell's code from its name, and the celebration of a level's end.
#include <algorithm>
#include <deque>
#include <set>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/ReelRules.h"
#include "engine/core/Log.h"

namespace Quendle::SoundManipulation {
namespace {

std::multiset<std::string> Set(const std::vector<std::string>& codes) { return {codes.begin(), codes.end()}; }

TEST(SmReelFill, OptionsAnEmptyCellAndDistractorsOfTheReelsKind) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> active;
        std::size_t size;                   // codes on the reel
        std::set<std::string> distractors;  // what may be added besides the options and "empty"
    };
    const Case cases[] = {
        {"a vowel reel draws vowels only", {"a1", "o1", "i1"}, {"s1", "e1", "d1", "u1"}, 6, {"e1", "u1"}},
        {"a consonant reel draws consonants up to six codes", {"c1", "h1"}, {"a1", "s1", "d1", "n1", "g1"}, 6,
         {"s1", "d1", "n1", "g1"}},
        {"six codes with the empty cell draw nothing", {"b1", "c1", "d1", "f1", "g1"}, {"h1", "j1"}, 6, {}},
        {"the empty cell comes even when an option is empty already", {"t1", "empty", "p1", "s1", "n1", "m1"}, {"h1"}, 7, {}},
        {"codes on the reel and split codes are never drawn", {"a1"}, {"a1", "a-e1", "i-e1"}, 2, {}},
        {"nothing eligible: the options and the empty cell", {"t1", "p1"}, {}, 3, {}},
        {"no options: the empty cell and consonants", {}, {"s1", "o1"}, 2, {"s1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::uint32_t seed : {1u, 7u, 99u}) {
            Engine::Random random(seed);
            auto reel = FillReel(c.options, c.active, random);
            EXPECT_EQ(reel.size(), c.size);
            auto rest = Set(reel);
            for (const auto& option : c.options) rest.erase(rest.find(option));
            ASSERT_NE(rest.find("empty"), rest.end());
            rest.erase(rest.find("empty"));
            for (const auto& code : rest) EXPECT_TRUE(c.distractors.count(code)) << code;
            EXPECT_EQ(std::set<std::string>(rest.begin(), rest.end()).size(), rest.size()) << "no code twice";
        }
    }
}

TEST(SmReelFill, DrawsOfTheOtherKindAreRetriedSevenTimesThenUseUpTheirPlace) {
    // A vowel reel of one option: four places to fill from a consonant (index 0) and a vowel.
    // Seven consonant draws leave their places open, the eighth uses one up, the vowel fills
    // the next, and the remaining two places go to consonant draws; then the shuffle keys.
    Engine::Random random;
    random.Script({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, /* keys */ 30, 10, 20});
    Engine::LogCapture log;
    auto reel = FillReel({"a1"}, {"s1", "e1"}, random);
    EXPECT_EQ(reel, (std::vector<std::string>{"empty", "e1", "a1"}));
    EXPECT_EQ(log.Count("is Vowel"), 1);
}

TEST(SmReelFill, TheShuffleOrdersByRandomKeysAndTiesKeepTheirOrder) {
    Engine::Random random;
    random.Script({5, 1, 5, 0, 1, 1});
    EXPECT_EQ(FillReel({"b1", "c1", "d1", "f1", "g1"}, {}, random),
              (std::vector<std::string>{"f1", "c1", "g1", "empty", "b1", "d1"}));
}

TEST(SmReelRules, TheShownVowelOverlayByReelsAndVowelReels) {
    struct Case {
        int reels;
        bool s2, s3, s4;
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        {3, true, false, false, "vowelTicker"}, {3, false, false, false, std::nullopt},
        {4, true, false, false, "ticker42"},    {4, false, true, false, "ticker43"},
        {4, true, true, false, "ticker423"},    {4, false, false, false, std::nullopt},
        {5, false, true, false, "ticker53"},    {5, true, true, false, "ticker523"},
        {5, false, true, true, "ticker534"},    {5, true, false, true, std::nullopt},
        {5, true, true, true, std::nullopt},    {5, true, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reels << " reels " << c.s2 << c.s3 << c.s4);
        EXPECT_EQ(ShownVowelOverlay(c.reels, c.s2, c.s3, c.s4), c.shown);
        if (c.shown) {
            const auto& all = VowelOverlays(c.reels);
            EXPECT_NE(std::find(all.begin(), all.end(), *c.shown), all.end());
        }
    }
}

TEST(SmReelRules, ACellsCodeIsReadFromItsName) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"SoundBox_a1", "a1"},       {"SoundBox_a-e1_1", "a-e1"}, {"SoundBox_empty", "empty"},
        {"SoundBox_", std::nullopt}, {"Slot1", std::nullopt},     {"SoundBox", std::nullopt},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(CodeOfCell(name), code) << name;
    EXPECT_EQ(SplitFirstLetters("a-e"), "a");
    EXPECT_EQ(SplitSecondLetters("a-e"), "e");
    EXPECT_EQ(SplitSecondLetters("a"), "");
}

TEST(SmReelRules, TheCelebrationIsOneOfTheStagesTenTemplates) {
    struct Case {
        std::deque<int> draws;
        const char* key;
    };
    // The variant is drawn first, then the kind; "Bounce" and "LtR" draw their variant again.
    const Case cases[] = {
        {{3, 0, 2}, "Stage1_Bounce_2"},
        {{3, 1}, "Stage1_Explosion_3"},
        {{1, 2, 1}, "Stage1_LtR_1"},
        {{2, 3}, "Stage1_TtB_2"},
    };
    for (const auto& c : cases) {
        Engine::Random random;
        random.Script(c.draws);
        EXPECT_EQ(CelebrationKey(1, random), c.key);
    }
    auto keys = CelebrationKeys(2);
    EXPECT_EQ(keys.size(), 10u);
    Engine::Random random(3);
    for (int i = 0; i < 200; ++i) {
        auto key = CelebrationKey(2, random);
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    }
}

}  // namespace
}  // namespace Quendle::SoundManipulation
