// The signed-in user: the token rule and the two ways a sign-in fills the user.
#include "tests/HubFixture.h"

namespace {

using namespace Quendle::Container;

class SignedInUser : public HubTest::Hub {};

// Builds a sign-in answer with both a user name and an email, so that a test can tell which of the
// two became the signed-in name.
JsonObjects::UserData Answer(const std::string& username, const std::string& email, int stage, int level,
                             const std::string& token) {
    JsonObjects::UserData answer;
    answer.data.learner.username = username;
    answer.data.learner.email = email;
    answer.data.learner.stage = stage;
    answer.data.learner.level = level;
    answer.data.token = token;
    return answer;
}

// A cached token wins over a stored one, and "Bearer " is put in front only when the word is not
// already in the token. With neither token the result is nullopt.
TEST_F(SignedInUser, TokenRule) {
    struct Case {
        const char* cached;
        const char* stored;  // for the user "amy"; nullptr: none
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"tok-abc", nullptr, "Bearer tok-abc"},
        {"Bearer tok-abc", nullptr, "Bearer tok-abc"},
        {"x Bearer y", nullptr, "x Bearer y"},  // the word anywhere counts
        {"tok-cached", "tok-stored", "Bearer tok-cached"},
        {"", "tok-stored", "Bearer tok-stored"},
        {"", "Bearer tok-stored", "Bearer tok-stored"},
        {"", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cached) + " / " + (c.stored ? c.stored : "none"));
        // The cases share one token store, so the token saved by the case before has to go first.
        Files().DeleteToken("amy");
        if (c.stored) {
            ASSERT_TRUE(Files().SaveToken("amy", c.stored));
        }
        User& user = TheUser();
        user.Username = "amy";
        // An empty string here leaves nothing cached, which sends Token() to the token stored
        // under Username.
        user.SetToken(c.cached);
        log_.Clear();
        EXPECT_EQ(user.Token(), c.expected);
        // The message is expected exactly when there is no token, so a successful lookup that
        // logged it would fail too.
        EXPECT_EQ(log_.Contains("User token does not exist."), !c.expected.has_value());
        // What was loaded is kept: the stored file is not read again.
        if (c.stored && !*c.cached) {
            // With the file gone, only the copy kept by the first Token() call can still give the
            // expected value.
            Files().DeleteToken("amy");
            EXPECT_EQ(user.Token(), c.expected);
        }
    }
    for (const auto& entry : log_.Entries()) EXPECT_EQ(entry.text.find("tok-"), std::string::npos) << entry.text;
}

// The role decides how the answer is read. A learner is named by user name and unlocks up to the
// answer's level. Other roles are named by email and unlock a whole stage: 11, 14, 20 or 23 levels
// for stages 1 to 4. Stage 5 has no such count, so the answer's level 3 stands. The active level
// is the answer's level in each case.
TEST_F(SignedInUser, NewUserFromTheSignInAnswer) {
    struct Case {
        const char* role;
        int stage, level;
        std::string username;
        int unlocked, unlockedActive;
        bool soundsFilled;
    };
    const Case cases[] = {
        {"Learner", 1, 3, "amy", 3, 3, false},
        {"Learner", 2, 2, "amy", 2, 2, true},
        {"Teacher", 1, 3, "t@school.test", 11, 3, false},
        {"Teacher", 2, 3, "t@school.test", 14, 3, true},
        {"Teacher", 3, 3, "t@school.test", 20, 3, false},
        {"Teacher", 4, 3, "t@school.test", 23, 3, false},
        {"Teacher", 5, 3, "t@school.test", 3, 3, false},
        {"Parent", 2, 3, "t@school.test", 14, 3, true},  // any other role is filled like a teacher
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " stage " + std::to_string(c.stage));
        // Emptied for each case, or the sounds filled by a stage 2 case would still be there for
        // the stage 1 or 3 case that follows.
        Settings().allSounds.clear();
        User& user = TheUser();
        user.newUser(Answer("amy", "t@school.test", c.stage, c.level, "tok-New"), c.role);
        EXPECT_EQ(user.Username, c.username);
        EXPECT_EQ(user.UserRole(), c.role);
        EXPECT_EQ(user.ActiveStage, c.stage);
        EXPECT_EQ(user.Stage, c.stage);
        EXPECT_EQ(user.UnlockedLevel, c.unlocked);
        EXPECT_EQ(user.UnlockedActiveLevel, c.unlockedActive);
        EXPECT_EQ(Settings().allSounds.size(), c.soundsFilled ? 14u : 0u);
        EXPECT_EQ(user.Token(), "Bearer tok-New");
        // The record carries the unlocked level, not the level of the answer: a teacher on stage 1
        // with level 3 is recorded with 11.
        EXPECT_EQ(user.GetUserData(), Models::UserData(c.username, c.role, c.stage, c.unlocked));
    }
}

TEST_F(SignedInUser, NewUserFromLocalDataLoadsTheTokenOfTheUserNowSignedIn) {
    ASSERT_TRUE(Files().SaveToken("ben", "tok-Ben"));
    User& user = TheUser();
    user.newUser(Answer("amy", "", 1, 4, "tok-Amy"), "Learner");
    // Puts amy's token in the cache, so that the switch to ben below has an old token to drop.
    EXPECT_EQ(user.Token(), "Bearer tok-Amy");

    // Offline sign-in as ben: the sign-in screen sets the name, then fills from the record.
    user.Username = "ben";
    // The record holds no token, so Username must already be "ben" when the token is looked up;
    // his comes from the store.
    user.newUserFromLocalData(Models::UserData("ben", "Learner", 2, 6));
    EXPECT_EQ(user.Username, "ben");
    EXPECT_EQ(user.UserRole(), "Learner");
    EXPECT_EQ(user.ActiveStage, 2);
    EXPECT_EQ(user.Stage, 2);
    EXPECT_EQ(user.UnlockedLevel, 6);
    EXPECT_EQ(user.UnlockedActiveLevel, 6);
    EXPECT_EQ(Settings().allSounds.size(), 14u);
    EXPECT_EQ(user.Token(), "Bearer tok-Ben");

    // Without a stored token for the user there is none, whatever was cached before.
    user.Username = "cat";
    user.newUserFromLocalData(Models::UserData("cat", "Teacher", 3, 20));
    EXPECT_EQ(user.Token(), std::nullopt);
    EXPECT_EQ(user.UserRole(), "Teacher");
    // Both tokens in this test contain "tok-", so an entry with that text would mean a token had
    // reached the log.
    for (const auto& entry : log_.Entries()) EXPECT_EQ(entry.text.find("tok-"), std::string::npos) << entry.text;
}

}  // namespace
