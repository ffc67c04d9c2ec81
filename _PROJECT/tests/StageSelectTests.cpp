// The stage picker: a learner's own stage marked, the levels unlocked per stage, the teacher's
// level-score download (against the local back-end over HTTP, and exact answers on a scripted
// transport), and which map opens, how.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "_PROJECT/Network.h"
#include "_PROJECT/StageSelectScript.h"
#include "_PROJECT/scenes/StageSelectScene.h"
#include "_PROJECT/tests/SceneFixture.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Image.h"

using namespace Quendle::Container;
using Quendle::Backend::SeedAccount;
using Quendle::Backend::TestBackend;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace Accounts = Quendle::Backend::TestAccounts;

namespace {

// Signs a user in without the login screen, opens the picker, picks a stage and then checks the
// user's stage, unlocked levels and score list and the scene that opens. Two derived fixtures
// decide who answers the requests: a real local back-end over HTTP, or a transport with scripted
// replies. Both change the process-wide default transport and the network settings in their
// constructors and put them back in their destructors, so that no later test inherits them. A test
// signs in before it opens the picker, since the picker's marks depend on the user.
class StageSelect : public HubTest::SceneHub {
protected:
    // Fills the user as a sign-in of the account does, with the given bearer token.
    void SignInAs(const SeedAccount& account, const std::string& token) {
        JsonObjects::UserData answer;
        answer.data.learner.stage = account.stage;
        answer.data.learner.level = account.level;
        // A teacher is known by email and a learner by username; only the matching field is
        // filled, as the two kinds of account sign in differently.
        if (account.teacher) answer.data.learner.email = account.login;
        else answer.data.learner.username = account.login;
        answer.data.token = token;
        TheUser().newUser(answer, account.teacher ? "Teacher" : "Learner");
        // Replaces the "ann" that the fixture's constructor stored, so that the preference and the
        // user object name the same account.
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", account.login);
    }
    // Returns void because the ASSERT macros leave a function with a plain return. The frame after
    // loading comes before any click or check of the picker.
    void OpenPicker() {
        ASSERT_NE(Player().LoadScene("StageSelectScene"), nullptr);
        Player().RunFrame();
        ASSERT_EQ(ActiveScene(), "StageSelectScene");
    }
    // Looks the script up anew on each call, since every OpenPicker builds a new one. The picker's
    // scene must be open, as the result is dereferenced unchecked.
    static StageSelectScript& Picker() { return *Engine::FindObjectOfType<StageSelectScript>(); }
    // Takes an object's name or a path to a child, such as "Stage2Button/ActiveIcon". Both the
    // object and its Image must exist.
    static Engine::Ui::Image& Image(const std::string& path) {
        return *Engine::GameObject::Find(path)->GetComponent<Engine::Ui::Image>();
    }
};

// Against the local back-end.
class StageSelectOnline : public StageSelect {
protected:
    // The member backend_ is constructed before this body runs, so its base URL can already be
    // asked for.
    StageSelectOnline() {
        Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>());
        Network::Settings().overrideBaseUrl = backend_.BaseUrl();
    }
    // This body runs before backend_ is destroyed, so the network settings stop pointing at the
    // back-end while it still exists.
    ~StageSelectOnline() override {
        Engine::Http::ResetDefault();
        Network::ResetSettings();
    }
    std::int64_t IdOf(const SeedAccount& account) { return backend_.Data().FindAccount(account.login)->id; }

    TestBackend backend_;
};

TEST_F(StageSelectOnline, ATeacherGetsTheChosenStagesScoresAndAPickAfterThatReplacesThem) {
    const auto tess = IdOf(Accounts::Tess);
    // The arguments after the id begin with stage, level and score: level 2 of stage 3 gets 4,
    // which is expected below at index 1. The stage 1 score must stay out of the first download.
    backend_.Data().RaiseLevelScore(tess, 3, 2, 4, 0);
    backend_.Data().RaiseLevelScore(tess, 3, 3, 2, 0);
    backend_.Data().RaiseLevelScore(tess, 1, 1, 3, 0);
    const std::string token = backend_.TokenFor(Accounts::Tess.login);
    SignInAs(Accounts::Tess, token);
    *TheUser().LevelScore = {9, 9};

    // The list was preset to two nines, which no stored score equals, so leftovers of the old list
    // would show.
    OpenPicker();
    ASSERT_TRUE(input_.Click("Stage3Button"));
    ASSERT_TRUE(RunUntilScene("Stage3LevelSelectScene", 20));
    auto asked = backend_.ReceivedOn("score");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "GET");
    // The level sent is the stage's number of levels, the same 20 that becomes the teacher's
    // UnlockedLevel.
    EXPECT_EQ(asked[0].Query("level"), "20");
    EXPECT_EQ(asked[0].Query("stage"), "3");
    EXPECT_EQ(asked[0].Header("Authorization"), "Bearer " + token);
    EXPECT_EQ(TheUser().Stage, 3);
    EXPECT_EQ(TheUser().UnlockedLevel, 20);
    // One entry per level, with level n at index n - 1. Levels 2 and 3 have scores; the other
    // eighteen have none and read 0.
    std::vector<int> stage3(20, 0);
    stage3[1] = 4;
    stage3[2] = 2;
    EXPECT_THAT(*TheUser().LevelScore, ElementsAreArray(stage3)) << "every -1 read as 0";
    EXPECT_TRUE(log_.ContainsSubstring("Received Level Score: "));
    EXPECT_FALSE(log_.ContainsSubstring(token)) << "the token never reaches the log";
    EXPECT_EQ(Openings("Stage3LevelSelectScene"), 1);

    // Back to the picker, another stage: only the second download is left.
    backend_.ClearReceived();
    // The received requests were cleared just before, so the count of one below belongs to this
    // second pick alone.
    OpenPicker();
    ASSERT_TRUE(input_.Click("Stage1Button"));
    ASSERT_TRUE(RunUntilScene("Stage1LevelSelectScene", 20));
    asked = backend_.ReceivedOn("score");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Query("level"), "11");
    EXPECT_EQ(asked[0].Query("stage"), "1");
    // Stage 1 has 11 levels, so the list must also shrink from 20 entries to 11, which merging
    // into the old list would not do.
    std::vector<int> stage1(11, 0);
    stage1[0] = 3;
    EXPECT_THAT(*TheUser().LevelScore, ElementsAreArray(stage1));
}

TEST_F(StageSelectOnline, WithTheBackEndDownTheTeachersMapStillOpensOnTheScoresHeHad) {
    // The token has to be fetched while the back-end is still running, hence before Stop.
    SignInAs(Accounts::Tess, backend_.TokenFor(Accounts::Tess.login));
    *TheUser().LevelScore = {1, 2};
    backend_.Stop();
    OpenPicker();
    ASSERT_TRUE(input_.Click("Stage4Button"));
    ASSERT_TRUE(RunUntilScene("Stage4LevelSelectScene", 30));
    EXPECT_THAT(*TheUser().LevelScore, ElementsAre(1, 2));
    EXPECT_TRUE(log_.ContainsSubstring("Error While Sending: "));
    EXPECT_FALSE(log_.ContainsSubstring("Received Level Score: "));
    // The unlocked count comes from the stage picked, not from the download, so it is right even
    // when the request fails.
    EXPECT_EQ(TheUser().UnlockedLevel, 23);
    backend_.Start();
}

// Ben's own stage gives his progress, 2 levels; any other stage gives its full count, for example
// 11 on stage 1.
TEST_F(StageSelectOnline, ALearnerGetsHisOwnProgressOnHisStageAndEveryLevelElsewhereWithoutADownload) {
    SignInAs(Accounts::Ben, backend_.TokenFor(Accounts::Ben.login));  // own stage 2, 2 levels unlocked
    struct Case {
        int stage;
        int unlocked;
        bool async;  // stages 1 and 2 load without blocking: one frame later
    } cases[] = {{2, 2, true}, {1, 11, true}, {3, 20, false}, {4, 23, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        OpenPicker();
        ASSERT_TRUE(input_.Click(Engine::Format("Stage{0}Button", c.stage)));
        // Checked before the next RunFrame: the stage and the unlocked count are set by the click
        // itself, so the map finds them ready when it is built.
        EXPECT_EQ(TheUser().Stage, c.stage);
        EXPECT_EQ(TheUser().UnlockedLevel, c.unlocked);
        Player().RunFrame();
        const std::string map = Scenes::LevelSelect(c.stage);
        // After one frame stages 1 and 2 still show the picker, while 3 and 4 already show their
        // map. The frame after that, all four have arrived.
        EXPECT_EQ(ActiveScene(), c.async ? "StageSelectScene" : map);
        Player().RunFrame();
        EXPECT_EQ(ActiveScene(), map);
    }
    EXPECT_TRUE(backend_.ReceivedOn("score").empty());

    // A stage the picker does not have opens nothing.
    for (int stage : {0, 5}) {
        OpenPicker();
        // The script is called directly because there is no button to click for these stages.
        // Three frames are one more than the slower kind of opening needs.
        Picker().OnStageSelect(stage);
        Player().RunFrames(3);
        EXPECT_EQ(ActiveScene(), "StageSelectScene") << stage;
    }
}

TEST_F(StageSelect, OnlyALearnersOwnStageIsMarked) {
    struct Case {
        SeedAccount account;
        int marked;  // 0: none
    } cases[] = {{Accounts::Ben, 2}, {Accounts::Ann, 1}, {Accounts::Tess, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account.login);
        // Any text will do as the token, since no stage is picked in this test.
        SignInAs(c.account, "token");
        OpenPicker();
        for (int stage = 1; stage <= 4; ++stage) {
            const std::string button = Engine::Format("Stage{0}Button", stage);
            // The teacher's 0 equals none of the stages 1 to 4, so for her every icon must be off
            // and every sprite key empty.
            EXPECT_EQ(Image(button + "/ActiveIcon").enabled(), stage == c.marked) << stage;
            EXPECT_EQ(Image(button).spriteKey(), stage == c.marked ? ActiveStageImageKey(stage) : "") << stage;
        }
    }
}

// Exact answers, on a scripted transport.
class StageSelectScripted : public StageSelect {
protected:
    // The test keeps its own pointer to the transport that it installs as the default, so it can
    // script replies and read the requests afterwards.
    StageSelectScripted() : fake_(std::make_shared<Engine::Http::FakeTransport>()) {
        Engine::Http::SetDefault(fake_);
        Network::Settings().overrideBaseUrl = "http://127.0.0.1:9";
    }
    ~StageSelectScripted() override {
        Engine::Http::ResetDefault();
        Network::ResetSettings();
    }
    std::shared_ptr<Engine::Http::FakeTransport> fake_;
};

TEST_F(StageSelectScripted, OnlyAConnectedLevelScoreRecordReplacesTheTeachersList) {
    using Engine::Http::FakeReply;
    // The text must equal the requested URL exactly, with level before stage in the query, as it
    // serves both to script the reply and to check the request.
    const std::string scores = "http://127.0.0.1:9/api/learner/score?level=20&stage=3";
    const std::string health = "http://127.0.0.1:9/api/learner/healthcheck";
    const FakeReply up = FakeReply::Answer(200, "OK");
    struct Case {
        const char* what;
        FakeReply answer;
        FakeReply healthCheck;
        // {7} is the list from before the pick, so it means "not replaced". The first two rows
        // have the same answer and differ only in the connection check, which shows that a good
        // record alone is not enough.
        std::vector<int> expected;
    } cases[] = {
        {"a record", FakeReply::Answer(200, R"({"data":{"stage":3,"levels":[-1,4,2]}})"), up, {0, 4, 2}},
        {"a record, no connection", FakeReply::Answer(200, R"({"data":{"stage":3,"levels":[-1,4,2]}})"),
         FakeReply::NoAnswer(), {7}},
        {"an error text", FakeReply::Answer(200, R"({"Error":"Scripted failure."})"), up, {7}},
        {"refused", FakeReply::Answer(401, R"({"message":"Unauthenticated."})"), up, {7}},
        {"a server failure", FakeReply::Answer(500, R"({"message":"Server failure."})"), up, {7}},
        {"no record", FakeReply::Answer(200, "<<garbage: not a JSON record>>"), up, {7}},
        {"a record without levels", FakeReply::Answer(200, R"({"data":{"stage":3}})"), up, {7}},
        {"levels that are not scores", FakeReply::Answer(200, R"({"data":{"stage":3,"levels":["a",1]}})"), up, {7}},
        {"no answer", FakeReply::NoAnswer("Failed to connect"), FakeReply::NoAnswer(), {7}},
    };
    SignInAs(Accounts::Tess, "teacher-token");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One transport serves all rows. Without clearing it, old replies would remain and the
        // request count would grow past two.
        fake_->ClearScript();
        fake_->ClearRequests();
        fake_->Script(scores, c.answer);
        fake_->Script(health, c.healthCheck);
        *TheUser().LevelScore = {7};
        // The list was just put back to {7}, because the first row turns it into {0, 4, 2}, its -1
        // read as 0.
        OpenPicker();
        ASSERT_TRUE(input_.Click("Stage3Button"));
        ASSERT_TRUE(RunUntilScene("Stage3LevelSelectScene", 5)) << "the map opens whatever the answer";
        EXPECT_THAT(*TheUser().LevelScore, ElementsAreArray(c.expected));
        // The check is sent even when the download failed or got no answer, so each row makes
        // exactly two requests, in this order.
        ASSERT_EQ(fake_->Requests().size(), 2u) << "the download, then the connection check";
        EXPECT_EQ(fake_->Requests()[0].url, scores);
        EXPECT_EQ(fake_->Requests()[1].url, health);
    }
}

}  // namespace
