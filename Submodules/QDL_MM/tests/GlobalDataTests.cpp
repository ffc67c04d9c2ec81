// The module's context: properties read the user and the preference afresh, the stored
// question number lives under its per-user key, and the prefix follows the in-hub answer.
#include <gtest/gtest.h>

#include "Submodules/QDL_MM/ScoreRules.h"
#include "Submodules/QDL_MM/tests/MmFixture.h"

namespace MmTest {
namespace {

class MmSettings : public Play {
protected:
    // The override is static, so one left by a test would carry into the next; nullopt brings the
    // default answer back.
    ~MmSettings() override { GlobalData::OverrideInHubForTests(std::nullopt); }
};

// The lower-case getters return static fields filled from the user and the preference on first
// use, while the capitalised ones look the values up at each call. The two can therefore differ:
// after SetStage(4), stage() gives 4 and Stage() still gives the user's 2.
TEST_F(MmSettings, PropertiesReadTheUserAndThePreferenceAtEachCall) {
    TheUser().Stage = 2;
    TheUser().CurrentLevel = 3;
    TheUser().ChosenSound = "ee";
    Engine::Store::Preferences::Instance().SetInt("MegaMatchActivity", 1);
    EXPECT_EQ(GlobalData::stage(), 2);  // the fields, set on first use
    EXPECT_EQ(GlobalData::activity(), 1);
    GlobalData::SetStage(4);            // writes the field only
    EXPECT_EQ(GlobalData::stage(), 4);
    EXPECT_EQ(GlobalData::Stage(), 2);
    TheUser().CurrentLevel = 5;
    Engine::Store::Preferences::Instance().SetInt("MegaMatchActivity", 2);
    EXPECT_EQ(GlobalData::Level(), 5);
    EXPECT_EQ(GlobalData::Activity(), 2);
    EXPECT_EQ(GlobalData::Sound(), "ee");
}

// The number is read back raw, and ResolveStoredQuestion decides where the level starts: 4 in a
// set of 6 stays 4, while 9 in a set of 4, or a stored 0, falls back to 1. The key has a sound
// part only when a sound is chosen.
TEST_F(MmSettings, TheStoredQuestionNumberResumesALevel) {
    auto& preferences = Engine::Store::Preferences::Instance();
    struct Case {
        const char* name;
        int stage;
        int level;
        const char* sound;
        int activity;
        std::optional<int> stored;
        int setSize;
        const char* key;
        int question;  // where the level starts
    };
    const Case cases[] = {
        {"fresh", 1, 4, "", 2, std::nullopt, 6, "amy.stage1.level4.act2.question", 1},
        {"mid-level", 2, 3, "ee", 1, 4, 6, "amy.stage2.level3.soundee.act1.question", 4},
        {"stale: past a shorter set", 1, 1, "", 1, 9, 4, "amy.stage1.level1.act1.question", 1},
        {"stale: zero", 1, 2, "", 1, 0, 5, "amy.stage1.level2.act1.question", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields load on first use, so they are cleared before each row; otherwise question()
        // could return the previous row's number.
        GlobalData::Reset();
        preferences.DeleteAll();
        preferences.SetString("CurrentUsername", "amy");
        preferences.SetInt("MegaMatchActivity", c.activity);
        TheUser().Stage = c.stage;
        TheUser().CurrentLevel = c.level;
        TheUser().ChosenSound = c.sound;
        if (c.stored) preferences.SetInt(c.key, *c.stored);
        EXPECT_EQ(GlobalData::question(), c.stored.value_or(1));
        EXPECT_EQ(GlobalData::Question(), c.stored.value_or(1));
        EXPECT_EQ(ResolveStoredQuestion(GlobalData::Question(), static_cast<std::size_t>(c.setSize)).question,
                  c.question);
    }
    // Writing stores under the key of the current stage, level, sound and activity.
    GlobalData::SetQuestion(3);
    // The last row left stage 1, level 2, no sound and activity 1 in place, which gives this key.
    EXPECT_EQ(preferences.GetInt("amy.stage1.level2.act1.question"), 3);
    EXPECT_EQ(GlobalData::Question(), 3);
}

TEST_F(MmSettings, TheDocumentPrefixFollowsTheInHubAnswer) {
    struct Case {
        std::optional<bool> inHub;
        bool expected;
        const char* prefix;
    };
    // With no override the answer is in-hub, the same as an explicit true; false empties the
    // prefix.
    const Case cases[] = {{std::nullopt, true, "Submodules/QDL_MM/"}, {false, false, ""}, {true, true, "Submodules/QDL_MM/"}};
    for (const auto& c : cases) {
        GlobalData::OverrideInHubForTests(c.inHub);
        EXPECT_EQ(GlobalData::inSuperProject(), c.expected);
        EXPECT_EQ(GlobalData::superProjectString(), c.prefix);
    }
}

}  // namespace
}  // namespace MmTest
