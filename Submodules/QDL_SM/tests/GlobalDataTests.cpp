// The module's settings: first use takes the signed-in user's stage and level, the asset
// prefix follows the in-hub answer fixed at link time, and later levels keep the state.
#include <gtest/gtest.h>

#include "Submodules/QDL_SM/tests/SmFixture.h"

namespace SmTest {
namespace {

// Exercises GlobalData's static settings through its setters and getters. Stage and level come
// from the signed-in user on the first read and then stay put, while the setters change the state
// from then on. The resume index also depends on that state, since stage, level and sound together
// form the preference key it is read from.
class SmSettings : public Play {
protected:
    // The override is static and outlives a test, so nullopt restores the linked answer even when
    // an assertion has ended the test early.
    ~SmSettings() override { GlobalData::OverrideInHubForTests(std::nullopt); }
};

TEST_F(SmSettings, FirstUseTakesTheSignedInUser) {
    // Must come before the first GlobalData call, because that call is what takes the values over.
    TheUser().Stage = 3;
    TheUser().CurrentLevel = 7;
    EXPECT_EQ(GlobalData::Stage(), 3);
    EXPECT_EQ(GlobalData::Level(), 7);
    EXPECT_EQ(GlobalData::Question(), -1);
    EXPECT_EQ(GlobalData::Sound(), "");
    TheUser().Stage = 4;  // read once, on first use
    EXPECT_EQ(GlobalData::Stage(), 3);
    GlobalData::SetQuestion(2);
    GlobalData::SetSound("sh");
    EXPECT_EQ(GlobalData::Question(), 2);
    EXPECT_EQ(GlobalData::Sound(), "sh");
}

TEST_F(SmSettings, TheAssetPrefixFollowsTheInHubAnswer) {
    struct Case {
        const char* name;
        std::optional<bool> inHub;
        bool expected;
        const char* prefix;
    };
    const Case cases[] = {
        {"as linked into these tests (the hub's build)", std::nullopt, true, "Submodules/QDL_SM/"},
        {"the game's own program", false, false, ""},
        {"inside the hub", true, true, "Submodules/QDL_SM/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData::OverrideInHubForTests(c.inHub);
        EXPECT_EQ(GlobalData::CheckInSuperProject(), c.expected);
        EXPECT_EQ(GlobalData::inSuperProject(), c.expected);
        EXPECT_EQ(GlobalData::superProjectString(), c.prefix);
    }
}

TEST_F(SmSettings, TheStoredResumeIndexIsCheckedAgainstTheChain) {
    auto& preferences = Engine::Store::Preferences::Instance();
    struct Case {
        const char* name;
        int stage;
        const char* sound;
        const char* key;
        std::optional<int> stored;
        int turn;
    };
    const Case cases[] = {
        {"fresh", 1, "", "CurrentQuestion_1.1", std::nullopt, 0},
        {"mid-level", 1, "", "CurrentQuestion_1.1", 2, 2},
        {"stale: past the chain's last turn", 1, "", "CurrentQuestion_1.1", 4, 0},
        {"stale: negative", 1, "", "CurrentQuestion_1.1", -2, 0},
        {"stage 2 keeps one index per sound", 2, "ch", "CurrentQuestion_2.1.ch", 1, 1},
        {"another sound's index does not count", 2, "th", "CurrentQuestion_2.1.ch", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the case's own key as the only stored index, so a case with nullopt really has
        // none.
        preferences.DeleteAll();
        if (c.stored) preferences.SetInt(c.key, *c.stored);
        GlobalData::SetStage(c.stage);
        GlobalData::SetLevel(1);
        GlobalData::SetSound(c.sound);
        // Stored 2 lies within 0 to 3 and comes back as it is; 4 and -2 lie outside and give 0,
        // the chain's start.
        EXPECT_EQ(GlobalData::StoredResumeIndex(5), c.turn);  // a chain of five words: turns 0 to 3
    }
}

TEST_F(SmSettings, LevelsPerStage) {
    EXPECT_EQ(GlobalData::NumStages(), 4);
    // Indexed by stage: 0 and 5 lie just outside the four stages and must give 0 levels.
    const int expected[] = {0, 11, 14, 20, 23, 0};
    for (int stage = 0; stage <= 5; ++stage) EXPECT_EQ(GlobalData::LevelsInStage(stage), expected[stage]) << stage;
}

}  // namespace
}  // namespace SmTest
