// The module's settings: first use takes the signed-in user's stage and level, the asset
// prefix follows the in-hub answer fixed at link time, and later levels keep the state.
#include <gtest/gtest.h>

#include "Submodules/QDL_SM/ScoreRules.h"
#include "Submodules/QDL_SM/tests/SmFixture.h"

namespace SmTest {
namespace {

// Checks the module's static settings against what they are drawn from: the signed-in user for
// stage and level, the in-hub answer for the asset prefix, and saved preferences plus attempt
// files for the turn to resume at. Values set through the setters stay until they are set again,
// so each test writes its inputs before the first getter that depends on them. The table tests put
// the stored state back to a known point for every row.
class SmSettings : public Play {
protected:
    // The override is static and would outlive this test. Clearing it in the destructor restores
    // the link-time answer even when an assertion has ended the test early.
    ~SmSettings() override { GlobalData::OverrideInHubForTests(std::nullopt); }
};

TEST_F(SmSettings, FirstUseTakesTheSignedInUser) {
    TheUser().Stage = 3;
    TheUser().CurrentLevel = 7;
    EXPECT_EQ(GlobalData::Stage(), 3);
    EXPECT_EQ(GlobalData::Level(), 7);
    // Question and sound do not come from the user: until they are set they read -1 and the empty
    // string.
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
        // Without a value no override is in force, and the answer linked into the program counts.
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

TEST_F(SmSettings, TheStoredResumeIndexIsTheLearnersOwnAndCheckedAgainstTheChain) {
    auto& preferences = Engine::Store::Preferences::Instance();
    // Keeps "no attempt at all" apart from an attempt that holds zero turns.
    constexpr int kNone = -1;
    struct Case {
        const char* name;
        int stage;
        const char* sound;
        // The one preference key the row writes, spelled out in full, so that a row can also store
        // an index under another learner or another sound.
        const char* key;
        std::optional<int> stored;
        int attemptTurns;  // turns in amy's attempt record of the level; kNone: no attempt of hers
        int turn;
    };
    const Case cases[] = {
        {"fresh", 1, "", "amy.CurrentQuestion_1.1", std::nullopt, kNone, 0},
        {"mid-level", 1, "", "amy.CurrentQuestion_1.1", 2, kNone, 2},
        {"stale: past the chain's last turn", 1, "", "amy.CurrentQuestion_1.1", 4, kNone, 0},
        {"stale: negative", 1, "", "amy.CurrentQuestion_1.1", -2, kNone, 0},
        {"stage 2 keeps one index per sound", 2, "ch", "amy.CurrentQuestion_2.1.ch", 1, kNone, 1},
        {"another sound's index does not count", 2, "th", "amy.CurrentQuestion_2.1.ch", 1, kNone, 0},
        {"another learner's index does not count", 1, "", "ben.CurrentQuestion_1.1", 2, kNone, 0},
        {"the device-wide index of earlier versions, her attempt holding its turns", 1, "", "CurrentQuestion_1.1", 2, 2, 2},
        {"the device-wide index of earlier versions, stage 2", 2, "ch", "CurrentQuestion_2.1.ch", 1, 1, 1},
        {"the device-wide index, her attempt holding other turns (someone else's place)", 1, "", "CurrentQuestion_1.1", 2,
         1, 0},
        {"the device-wide index, no attempt of hers", 1, "", "CurrentQuestion_1.1", 2, kNone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the preferences and amy's files so that no row sees the one before. The user name
        // goes with them and has to be written again.
        preferences.DeleteAll();
        fs::remove_all(Data() / "amy");
        preferences.SetString("CurrentUsername", "amy");
        if (c.stored) preferences.SetInt(c.key, *c.stored);
        if (c.attemptTurns != kNone) {
            // The attempt is found in two steps: a preference holds its time, and the file name is
            // built from that same time. Both must use this one string.
            const std::string time = "12/26/2026 08:00:00";
            preferences.SetString(AttemptTimeKey("amy", c.stage, 1, c.sound), time);
            LevelScore record(time, c.stage, 1, c.sound, 3);
            // The questions are left default-built, as only their number is compared: a
            // device-wide index of 2 is taken over with two turns on record, while one turn gives
            // 0.
            record.questions.resize(static_cast<std::size_t>(c.attemptTurns));
            fs::create_directories(Data() / "amy");
            Spit(Data() / "amy" / AttemptFileName(c.stage, 1, c.sound, time), Engine::Json::ToJson(record));
        }
        GlobalData::SetStage(c.stage);
        GlobalData::SetLevel(1);
        GlobalData::SetSound(c.sound);
        // Five words make four turns, so a stored 2 is returned as it is, while 4 and -2 fall
        // outside 0 to 3 and start the chain again at 0.
        EXPECT_EQ(GlobalData::StoredResumeIndex(5), c.turn);  // a chain of five words: turns 0 to 3
    }
}

TEST_F(SmSettings, LevelsPerStage) {
    EXPECT_EQ(GlobalData::NumStages(), 4);
    // Indexed by stage number. Stages 0 and 5 lie outside the four stages and must give 0 levels.
    const int expected[] = {0, 11, 14, 20, 23, 0};
    for (int stage = 0; stage <= 5; ++stage) EXPECT_EQ(GlobalData::LevelsInStage(stage), expected[stage]) << stage;
}

}  // namespace
}  // namespace SmTest
