// The module's settings: first use takes the signed-in user's stage and level, the asset
// prefix follows the in-hub answer fixed at link time, and later levels keep the state.
#include <gtest/gtest.h>

#include "Submodules/QDL_SM/tests/SmFixture.h"

namespace SmTest {
namespace {

class SmSettings : public Play {
protected:
    ~SmSettings() override { GlobalData::OverrideInHubForTests(std::nullopt); }
};

TEST_F(SmSettings, FirstUseTakesTheSignedInUser) {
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

TEST_F(SmSettings, LevelsPerStage) {
    EXPECT_EQ(GlobalData::NumStages(), 4);
    const int expected[] = {0, 11, 14, 20, 23, 0};
    for (int stage = 0; stage <= 5; ++stage) EXPECT_EQ(GlobalData::LevelsInStage(stage), expected[stage]) << stage;
}

}  // namespace
}  // namespace SmTest
