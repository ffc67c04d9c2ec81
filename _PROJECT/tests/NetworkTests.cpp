// The back-end client against the real local back-end over HTTP on 127.0.0.1 (and, where an
// answer's exact text matters, a scripted transport).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "_PROJECT/Network.h"
#include "_PROJECT/tests/HubFixture.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/SecretStore.h"

using namespace Quendle::Container;
using Quendle::Backend::Fault;
using Quendle::Backend::TestBackend;
namespace Accounts = Quendle::Backend::TestAccounts;

namespace {

// A copy of one delivery to a listener, kept so that a test can check it after the request has
// ended. Which alternative the data holds tells what kind of answer came, so many checks compare
// its index, not its contents.
struct Outcome {
    RequestTypes type;
    std::string message;
    ResponseData data;
    bool success;
};

// A scene component that hears outcomes, as the sign-in screen and the maps do.
class Ear : public Engine::Behaviour, public NetworkListener {
public:
    std::vector<Outcome> heard;
    // Called during the delivery itself, for a test that must act at that moment. SignIn uses it
    // to fill the user as the answer arrives.
    std::function<void(const Outcome&)> onHeard;
    void DataRecieved(RequestTypes type, const std::string& message, const ResponseData& data, bool success) override {
        heard.push_back({type, message, data, success});
        // The callback gets a reference into the vector, so it must not add to or clear the list
        // while it still reads the outcome.
        if (onHeard) onHeard(heard.back());
    }
};

// Runs requests through the real HTTP transport against a back-end that each test starts for
// itself. The transport and the network settings are shared by the whole process, so the
// destructor puts both back for the tests that follow.
class NetworkTest : public HubTest::Hub {
public:
    NetworkTest() {
        Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>());
        // The back-end is a member, so it is already constructed when this body asks for its
        // address.
        Network::Settings().overrideBaseUrl = backend_.BaseUrl();
        // The scene's object owns the component and this is a plain pointer to it. A test that
        // closes the player or destroys the object must replace or null it before using it again.
        ear_ = &Engine::GameObject::Create("Ear").AddComponent<Ear>();
    }
    ~NetworkTest() override {
        Engine::Http::ResetDefault();
        Network::ResetSettings();
    }

    Network& Net() { return Network::Instance(); }

    // Runs a request from the listener's component, as a screen would, until its run ends.
    std::shared_ptr<RequestRun> Run(ApiRequest request, double limit = 20) {
        // The wait is on the run's own end and not on a delivery, because some requests end
        // without telling their listener, such as an upload for a stage other than the user's own.
        auto run = std::make_shared<RequestRun>();
        ear_->StartRoutine(Net().MakeRequest(std::move(request), run));
        // EXPECT is used since ASSERT cannot return from a function with a result. After a failed
        // wait the run still comes back, with done false.
        EXPECT_TRUE(Player().RunUntil([&] { return run->done; }, limit));
        return run;
    }

    // Signs a seeded account in and fills the user the way the sign-in screen does.
    void SignIn(const Quendle::Backend::SeedAccount& account) {
        // Set before the request starts, so the user is filled at the delivery. The check of type
        // and success comes before std::get, which throws when the variant holds another
        // alternative. The message of a successful sign-in is the role, which newUser takes.
        ear_->onHeard = [this](const Outcome& o) {
            if (o.type == RequestTypes::LOGIN && o.success)
                TheUser().newUser(std::get<JsonObjects::UserData>(o.data), o.message);
        };
        Run(ApiRequest(account.login, LoginDto(account.login, account.password), RequestTypes::LOGIN, ear_));
        // Removed at once, so that later sign-in outcomes in the test do not fill the user again.
        ear_->onHeard = nullptr;
        // LevelUpload reads this level, so every test starts its uploads from level 1.
        TheUser().CurrentLevel = 1;
        // A failed ASSERT here returns from this helper only; the calling test goes on.
        ASSERT_FALSE(ear_->heard.empty());
        ASSERT_TRUE(ear_->heard.back().success) << ear_->heard.back().message;
        // The sign-in's own outcome is dropped, so a test that expects one outcome counts just its
        // own request.
        ear_->heard.clear();
    }

    // Name, stage and level are read from the user when the request is built. A test that wants an
    // upload for another stage or level must change the user first.
    ApiRequest LevelUpload(int score = 2) {
        return ApiRequest(TheUser().Username, LevelScoreDto(score, TheUser().Stage, TheUser().CurrentLevel, 0),
                          RequestTypes::SET_LEVEL_SCORES, ear_);
    }

    std::size_t QueueSize() { return Files().QueuedEntries().size(); }
    // The result of the look-up is dereferenced unchecked, so the account must be one the back-end
    // was seeded with.
    std::int64_t IdOf(const Quendle::Backend::SeedAccount& account) { return backend_.Data().FindAccount(account.login)->id; }
    // The uploads (POSTs) to a path the back-end answered 200.
    std::size_t Answered(const std::string& path) const {
        // Attempts that got another status are left out: an upload answered 504 twice and then 200
        // counts as 1.
        std::size_t done = 0;
        for (const auto& r : backend_.ReceivedOn(path))
            if (r.method == "POST" && r.status == 200) ++done;
        return done;
    }

    TestBackend backend_;
    Ear* ear_ = nullptr;
};

// One table covers the outcomes of a sign-in. On success the message is the role; a 401, real or
// scripted, gives INVALID_CREDENTIALS; a 500, a 504, an unreadable body or a stopped back-end
// gives NETWORK_ERROR.
TEST_F(NetworkTest, SignInReportsTheRoleOrTheFailureForEveryKindOfAnswer) {
    struct Case {
        const char* login;
        const char* password;
        const char* fault;  // scripted on the login path, or none
        bool backendDown;
        const char* expected;
        bool success;
    } cases[] = {
        {Accounts::Ann.login, Accounts::Ann.password, nullptr, false, "Learner", true},
        {Accounts::Tess.login, Accounts::Tess.password, nullptr, false, "Teacher", true},
        {Accounts::Ann.login, "wrong", nullptr, false, "INVALID_CREDENTIALS", false},
        {Accounts::Ann.login, Accounts::Ann.password, "login=401", false, "INVALID_CREDENTIALS", false},
        {Accounts::Ann.login, Accounts::Ann.password, "login=500", false, "NETWORK_ERROR", false},
        {Accounts::Ann.login, Accounts::Ann.password, "login=garbage", false, "NETWORK_ERROR", false},
        {Accounts::Ann.login, Accounts::Ann.password, "login=504", false, "NETWORK_ERROR", false},
        {Accounts::Ann.login, Accounts::Ann.password, nullptr, true, "NETWORK_ERROR", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " " + (c.fault ? c.fault : "") + (c.backendDown ? " down" : ""));
        // Faults are cleared first, so that one row's fault cannot reach the next row.
        backend_.ClearFaults();
        if (c.fault) backend_.ScriptFault(c.fault);
        if (c.backendDown) backend_.Stop();
        ear_->heard.clear();
        Run(ApiRequest(c.login, LoginDto(c.login, c.password), RequestTypes::LOGIN, ear_));
        ASSERT_EQ(ear_->heard.size(), 1u);
        EXPECT_EQ(ear_->heard[0].message, c.expected);
        EXPECT_EQ(ear_->heard[0].success, c.success);
        // Started again so that a row placed after a stopped one finds the back-end running.
        if (c.backendDown) backend_.Start();
    }
}

// The token and the password must be readable through their stores after a sign-in, yet appear as
// plain text neither in the log nor in a file of the data folder.
TEST_F(NetworkTest, ASuccessfulSignInKeepsTokenNameAndPasswordButNeverLogsSecrets) {
    SignIn(Accounts::Ann);
    auto token = Files().LoadToken(Accounts::Ann.login);
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->empty());
    EXPECT_EQ(Engine::Store::Preferences::Instance().GetString("CurrentUsername"), Accounts::Ann.login);
    auto remembered = Engine::Store::SecretStore::Instance().Get("CurrentPassword");
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->View(), Accounts::Ann.password);

    // A second sign-in runs the log-out step with the stored token first.
    SignIn(Accounts::Ann);
    EXPECT_TRUE(log_.Contains("Log Out Successful"));
    EXPECT_FALSE(log_.ContainsSubstring(Accounts::Ann.password));
    EXPECT_FALSE(log_.ContainsSubstring(*token));
    // The files are searched as raw bytes. The token was read back from storage above, so this
    // holds only if what is written differs from the token's plain text.
    for (auto& [path, bytes] : HubTest::AllFiles(Data())) {
        EXPECT_EQ(bytes.find(Accounts::Ann.password), std::string::npos) << path;
        EXPECT_EQ(bytes.find(*token), std::string::npos) << path;
    }
}

TEST_F(NetworkTest, LogOutRequestForgetsTheRememberedUser) {
    SignIn(Accounts::Ann);
    Run(ApiRequest(Accounts::Ann.login, {}, RequestTypes::LOG_OUT, ear_));
    ASSERT_EQ(ear_->heard.size(), 1u);
    EXPECT_EQ(ear_->heard[0].message, "SUCCESS");
    EXPECT_EQ(Engine::Store::Preferences::Instance().GetString("CurrentUsername"), "");
    EXPECT_FALSE(Engine::Store::SecretStore::Instance().Get("CurrentPassword"));
    EXPECT_TRUE(backend_.Received().empty() || backend_.ReceivedOn("logout").size() <= 1u);
}

// Each download must give its parsed record and each upload must hand back the payload it sent.
// The requests run in table order on one back-end, which the checks of the received calls below
// rely on.
TEST_F(NetworkTest, EveryDataKindGivesItsRecordOrItsPayload) {
    SignIn(Accounts::Ann);
    TheUser().CurrentLevel = 1;
    // The details are a ready JSON text, compared character for character with what the back-end
    // received, so the client must send them without reformatting.
    GameScoreDto game(Models::GameTypes::WORD_BUILDER, 0, 1, GameRecordJson{R"({"stage":1,"level":1,"attempt_datetime":"12/26/2026 09:00:00"})"}, "12/26/2026 09:00:00");
    struct Case {
        ApiRequest request;
        const char* message;
        std::size_t dataIndex;
    } cases[] = {
        {ApiRequest(Accounts::Ann.login, LevelScoreDto(1, 3), RequestTypes::GET_LEVEL_SCORES, ear_), "SUCCESS",
         ResponseData(JsonObjects::LevelScore{}).index()},
        {LevelUpload(3), "SUCCESS", ResponseData(LevelScoreDto{}).index()},
        {ApiRequest(Accounts::Ann.login, GameScoreDto(1), RequestTypes::GET_GAME_SCORES, ear_), "SUCCESS",
         ResponseData(std::shared_ptr<JsonObjects::GameScoreData>{}).index()},
        {ApiRequest(Accounts::Ann.login, game, RequestTypes::SET_GAME_SCORES, ear_), "SUCCESS", ResponseData(GameScoreDto{}).index()},
        {ApiRequest(Accounts::Ann.login, {}, RequestTypes::GET_STICKERS, ear_), "SUCCESS", ResponseData(JsonObjects::StickerMap{}).index()},
        {ApiRequest(Accounts::Ann.login, StickerDto("stage1_level1_1"), RequestTypes::SET_STICKERS, ear_), "SUCCESS",
         ResponseData(StickerDto{}).index()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.request.type));
        ear_->heard.clear();
        // Run takes its request by value, so the row is copied and stays whole.
        auto run = Run(c.request);
        ASSERT_EQ(ear_->heard.size(), 1u);
        EXPECT_EQ(ear_->heard[0].message, c.message);
        EXPECT_EQ(ear_->heard[0].data.index(), c.dataIndex);
        EXPECT_TRUE(run->requestSuccessful);
    }
    auto uploads = backend_.ReceivedOn("gameScore");
    ASSERT_FALSE(uploads.empty());
    // The download and the upload share this path. The upload ran later in the table, so the last
    // call is the POST.
    auto& post = uploads.back();
    EXPECT_THAT(post.FormNames(), ::testing::ElementsAre("game", "game_score", "details"));
    EXPECT_EQ(post.Form("game"), "game_wb");
    EXPECT_EQ(post.Form("details"), R"({"stage":1,"level":1,"attempt_datetime":"12/26/2026 09:00:00"})");
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // header begins with the word.
    EXPECT_EQ(post.Header("Authorization").rfind("Bearer ", 0), 0u);
    auto scores = backend_.ReceivedOn("score");
    // The GET of the first row and the POST of the second both land here, hence at least 2, with
    // the POST last.
    ASSERT_GE(scores.size(), 2u);
    EXPECT_THAT(scores.back().FormNames(), ::testing::ElementsAre("stage", "stage_score", "level", "level_score"));
}

// When the back-end does answer, but with an error report in place of the record, the outcome is
// SERVER_ERROR and not the NETWORK_ERROR of a failed connection.
TEST_F(NetworkTest, DownloadsAnsweredWithAnErrorReportAreServerErrors) {
    SignIn(Accounts::Ann);
    for (auto [path, request] : {std::pair{"score", ApiRequest(Accounts::Ann.login, LevelScoreDto(1, 3), RequestTypes::GET_LEVEL_SCORES, ear_)},
                                 std::pair{"gameScore", ApiRequest(Accounts::Ann.login, GameScoreDto(1), RequestTypes::GET_GAME_SCORES, ear_)}}) {
        backend_.ClearFaults();
        backend_.ScriptFault(Fault::Error(path, 1));
        ear_->heard.clear();
        auto run = Run(request);
        ASSERT_EQ(ear_->heard.size(), 1u);
        EXPECT_EQ(ear_->heard[0].message, "SERVER_ERROR");
        // Index 0 is the alternative a default-made ResponseData holds, so the listener gets no
        // record.
        EXPECT_EQ(ear_->heard[0].data.index(), 0u);
        EXPECT_FALSE(run->requestSuccessful);
    }
}

// Each 504 is followed by a pause of two seconds, so two of them put the success at 4 seconds or a
// little later. The upper bound of 5 leaves no room for a third pause, which would bring it to 6.
TEST_F(NetworkTest, TwoGatewayTimeOutsThenSuccessPauseTwiceForTwoSecondsAndDeliverOnce) {
    SignIn(Accounts::Ann);
    backend_.ScriptFault(Fault::Code("score", 504, 2));
    // Time is read from the player's unscaled clock, the one its frames advance.
    double start = Player().runtime().unscaledTime();
    Run(LevelUpload());
    double elapsed = Player().runtime().unscaledTime() - start;
    EXPECT_EQ(log_.Count("Request timed out. Retrying..."), 2);
    EXPECT_GE(elapsed, 4.0);
    EXPECT_LT(elapsed, 5.0);
    ASSERT_EQ(ear_->heard.size(), 1u);
    EXPECT_EQ(ear_->heard[0].message, "SUCCESS");
    EXPECT_EQ(QueueSize(), 0u) << "the upload left the queue once the back-end had taken it";
}

// An upload is in the queue from the moment it is made until the back-end has taken it, and
// it goes out as the user it was made for: retried through 504s while she signs out and
// another learner signs in, or while she switches to another stage, it still reaches her
// account, with her token, and nothing reaches the other's.
TEST_F(NetworkTest, AnUploadIsSentAsItsOwnUserWhateverHappensWhileItIsRetried) {
    struct Case {
        const char* what;
        std::function<void(NetworkTest&)> meanwhile;
    } cases[] = {
        {"ben signs in", [](NetworkTest& t) { t.SignIn(Accounts::Ben); }},
        {"she switches to stage 2", [](NetworkTest& t) { t.TheUser().Stage = 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SignIn(Accounts::Ann);
        // Read after her sign-in, so that it is the token her uploads must carry, whoever is
        // signed in when they go out.
        const std::string annToken = "Bearer " + *Files().LoadToken(Accounts::Ann.login);
        backend_.ClearReceived();
        backend_.ScriptFault("POST:score=504x3");
        backend_.ScriptFault("POST:sticker=504x3");
        // Send returns without waiting for an answer, so the queue can be checked before the
        // player runs another frame.
        Net().Send(LevelUpload(3));
        Net().Send(ApiRequest(Accounts::Ann.login, StickerDto("stage1_level1_2"), RequestTypes::SET_STICKERS, nullptr));
        EXPECT_EQ(QueueSize(), 2u) << "stored before anything is sent";
        // One second lies inside the first two-second pause, so the change of user or stage
        // happens between attempts. Three 504s keep both uploads retrying for about 6 seconds in
        // all.
        Player().RunFor(1);
        c.meanwhile(*this);
        ASSERT_TRUE(Player().RunUntil([&] { return QueueSize() == 0; }, 30));
        EXPECT_EQ(backend_.Data().LevelScores(IdOf(Accounts::Ann), 1, 1)[0], 3);
        auto stickers = backend_.Data().Stickers(IdOf(Accounts::Ann));
        // Both rounds use the same back-end and upload the same sticker, so a count of 1 in the
        // second round also shows that a repeated upload adds no second one.
        ASSERT_EQ(stickers.size(), 1u);
        EXPECT_EQ(stickers[0].name, "stage1_level1_2");
        EXPECT_TRUE(backend_.Data().Stickers(IdOf(Accounts::Ben)).empty());
        EXPECT_EQ(backend_.Data().LevelScores(IdOf(Accounts::Ben), 2, 2), (std::vector<int>{-1, -1}));
        for (const auto& r : backend_.Received())
            if (r.method == "POST" && r.path != "/api/learner/login") {
                EXPECT_EQ(r.Header("Authorization"), annToken) << r.path;
            }
        backend_.ClearFaults();
    }
}

// The program closes while an upload waits for its answer: it is in the queue, and the
// learner's next online sign-in sends it, once.
TEST_F(NetworkTest, AnUploadInFlightWhenTheProgramClosesIsSentAtTheNextSignIn) {
    SignIn(Accounts::Ann);
    // The back-end takes the request but holds its answer, so the program closes without knowing
    // whether the upload arrived.
    backend_.ScriptFault(Fault::Hang("sticker", 1));
    Net().Send(ApiRequest(Accounts::Ann.login, StickerDto("stage1_level2_1"), RequestTypes::SET_STICKERS, nullptr));
    Player().RunFor(1);  // sent; the back-end holds its answer
    ClosePlayer();        // the program closes
    // Released only after the player has closed, so no answer can take the entry off the queue.
    backend_.ReleaseHangs();

    Restart();
    QuendleTest::ForgetHubServices();
    EXPECT_EQ(QueueSize(), 1u);
    // The earlier component went with the closed player. SignIn needs a new one.
    ear_ = &Engine::GameObject::Create("Ear").AddComponent<Ear>();
    SignIn(Accounts::Ann);
    Net().CheckQueue();
    ASSERT_TRUE(Player().RunUntil([&] { return QueueSize() == 0; }, 20));
    auto stickers = backend_.Data().Stickers(IdOf(Accounts::Ann));
    ASSERT_EQ(stickers.size(), 1u);
    EXPECT_EQ(stickers[0].name, "stage1_level2_1");
}

// A download answers for the user and stage that asked, or for no one.
TEST_F(NetworkTest, ADownloadThatAnswersAfterItsUserHasGoneIsDropped) {
    SignIn(Accounts::Ann);
    // With a sticker on the account, an answer delivered by mistake would have something to show.
    backend_.Data().AddSticker(IdOf(Accounts::Ann), "stage1_level1_1", 1);
    backend_.ScriptFault("GET:sticker=504x1");
    // Started by hand, because Run would wait for the end and leave no moment to change the user.
    auto run = std::make_shared<RequestRun>();
    ear_->StartRoutine(Net().MakeRequest(ApiRequest(Accounts::Ann.login, {}, RequestTypes::GET_STICKERS, ear_), run));
    // Half a second in, the single 504 has put the download into its two-second pause.
    Player().RunFor(0.5);
    SignIn(Accounts::Ben);  // while ann's download waits to be retried
    ASSERT_TRUE(Player().RunUntil([&] { return run->done; }, 20));
    // SignIn empties the list at its end, so the second learner's own sign-in is not counted here.
    EXPECT_TRUE(ear_->heard.empty()) << "ann's stickers are given to no one";
    EXPECT_TRUE(log_.ContainsSubstring("came after the user or stage changed; it is dropped"));
}

// The replay at a sign-in leaves alone an upload of this run that is still being sent.
TEST_F(NetworkTest, TheReplaySkipsAnUploadStillBeingSent) {
    SignIn(Accounts::Ann);
    backend_.ClearReceived();
    // Two 504s keep the upload in its own retries for about 4 seconds. CheckQueue is called after
    // 1 second, while the entry is still in the queue.
    backend_.ScriptFault("POST:score=504x2");
    Net().Send(LevelUpload(2));
    Player().RunFor(1);
    Net().CheckQueue();
    ASSERT_TRUE(Player().RunUntil([&] { return QueueSize() == 0; }, 30));
    // The extra seconds give a second sending, if the replay had started one, time to arrive
    // before the count.
    Player().RunFor(3);
    EXPECT_EQ(Answered("score"), 1u) << "sent once, by its own retries";
}

TEST_F(NetworkTest, UploadsOnAnotherStageThanTheUsersOwnAreNeitherSentNorQueued) {
    SignIn(Accounts::Ann);
    // Only Stage changes; ActiveStage keeps the value from the sign-in. An upload made while the
    // two differ is dropped, whereas one made before such a change still goes out.
    TheUser().Stage = 2;  // a stage picked other than his own
    backend_.ClearReceived();
    // With the back-end stopped, an upload that was tried would fail and stay queued. An empty
    // queue therefore shows that it was turned away before that.
    backend_.Stop();
    auto run = Run(LevelUpload());
    EXPECT_TRUE(ear_->heard.empty());
    EXPECT_FALSE(run->requestSuccessful);
    EXPECT_EQ(QueueSize(), 0u);
}

// Three uploads of one learner and one of another fail and are queued. After the first learner
// signs in again the queue goes from 4 to 1, and the entry left is the other learner's.
TEST_F(NetworkTest, FailedUploadsAreQueuedAndReplayedOnceAfterTheNextSignInOfTheirUser) {
    SignIn(Accounts::Ann);
    TheUser().CurrentLevel = 1;
    backend_.Stop();
    Run(LevelUpload(2));
    ASSERT_EQ(ear_->heard.size(), 1u);
    EXPECT_EQ(ear_->heard[0].message, "NETWORK_ERROR");
    EXPECT_TRUE(std::holds_alternative<LevelScoreDto>(ear_->heard[0].data)) << "a failed level-score upload carries its payload";
    ear_->heard.clear();
    GameScoreDto game(Models::GameTypes::SOUNDS_AND_SYMBOLS, 3, 1, GameRecordJson{R"({"stage":1,"level":1,"attempt_datetime":"12/26/2026 09:00:00","n":1})"}, "12/26/2026 09:00:00");
    Run(ApiRequest(Accounts::Ann.login, game, RequestTypes::SET_GAME_SCORES, ear_));
    ASSERT_EQ(ear_->heard.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ear_->heard[0].data)) << "a failed game-score upload carries no data";
    Run(ApiRequest(Accounts::Ann.login, StickerDto("stage1_level1_1"), RequestTypes::SET_STICKERS, nullptr));
    EXPECT_EQ(QueueSize(), 3u) << "a request without a listener is queued like any other";

    // Another learner's failed upload waits for its own user.
    TheUser().Username = Accounts::Ben.login;
    // Both stages are set together, since an upload whose Stage differs from ActiveStage is not
    // queued.
    TheUser().Stage = TheUser().ActiveStage = 2;
    Run(ApiRequest(Accounts::Ben.login, StickerDto("stage2_level1_sh_1"), RequestTypes::SET_STICKERS, ear_));
    EXPECT_EQ(QueueSize(), 4u);

    backend_.Start();
    backend_.ClearReceived();
    SignIn(Accounts::Ann);
    Net().CheckQueue();
    // The wait is for 1 and not 0, because the other learner's entry has to stay.
    ASSERT_TRUE(Player().RunUntil([&] { return QueueSize() == 1; }, 20));
    // A few more frames let a surplus sending show up before the calls are counted.
    Player().RunFrames(10);
    EXPECT_EQ(backend_.ReceivedOn("score").size(), 1u);
    EXPECT_EQ(backend_.ReceivedOn("gameScore").size(), 1u);
    ASSERT_EQ(backend_.ReceivedOn("sticker").size(), 1u);
    EXPECT_EQ(backend_.ReceivedOn("gameScore")[0].Form("details"), R"({"stage":1,"level":1,"attempt_datetime":"12/26/2026 09:00:00","n":1})")
        << "the queued record is sent as it was when first sent";
    EXPECT_EQ(log_.Count("Upload Successful"), 3);
    auto left = Files().LoadQueue();
    ASSERT_TRUE(left && left->size() == 1u);
    EXPECT_EQ((*left)[0].Username(), Accounts::Ben.login);
}

// The replay fails because the back-end is still stopped. The entry must keep its id, which shows
// it is the same one and not a new entry in its place.
TEST_F(NetworkTest, AFailedReplayKeepsItsEntryAndAddsNoCopy) {
    SignIn(Accounts::Ann);
    TheUser().CurrentLevel = 1;
    backend_.Stop();
    Run(LevelUpload());
    auto before = Files().LoadQueue();
    ASSERT_TRUE(before && before->size() == 1u);
    Net().CheckQueue();
    Player().RunFor(1);
    auto after = Files().LoadQueue();
    ASSERT_TRUE(after && after->size() == 1u);
    EXPECT_EQ((*after)[0].id, (*before)[0].id);
    backend_.Start();
}

// An upload refused with 401 makes the client sign in again with the remembered password, save the
// new token and repeat the call. The back-end thus sees one login and two uploads, 401 and then
// 200.
TEST_F(NetworkTest, AnExpiredTokenIsRenewedWithTheRememberedPasswordAndTheCallGoesThrough) {
    SignIn(Accounts::Ann);
    const auto oldToken = Files().LoadToken(Accounts::Ann.login);
    // A day and more later the back-end no longer takes the token of that sign-in.
    backend_.Data().SetClock([] { return std::chrono::system_clock::now() + std::chrono::hours(25); });
    // Cleared after the first sign-in, so the one login counted below is the renewal.
    backend_.ClearReceived();
    auto run = Run(LevelUpload(3));
    ASSERT_EQ(ear_->heard.size(), 1u);
    EXPECT_EQ(ear_->heard[0].message, "SUCCESS");
    EXPECT_TRUE(run->requestSuccessful);
    EXPECT_EQ(QueueSize(), 0u);
    ASSERT_EQ(backend_.ReceivedOn("login").size(), 1u);
    auto uploads = backend_.ReceivedOn("score");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].status, 401);
    EXPECT_EQ(uploads[1].status, 200);
    const auto newToken = Files().LoadToken(Accounts::Ann.login);
    ASSERT_TRUE(newToken);
    EXPECT_NE(*newToken, *oldToken);
    EXPECT_EQ(uploads[1].Header("Authorization"), "Bearer " + *newToken);
    EXPECT_FALSE(log_.ContainsSubstring(Accounts::Ann.password));

    // With no password remembered the call fails as before, and the upload waits in the queue.
    ear_->heard.clear();
    ASSERT_TRUE(Engine::Store::SecretStore::Instance().Erase("CurrentPassword"));
    // The renewed token was issued at 25 hours, so at 50 hours it is 25 hours old and refused like
    // the first one. With no password to renew it, the upload stays queued.
    backend_.Data().SetClock([] { return std::chrono::system_clock::now() + std::chrono::hours(50); });
    Run(LevelUpload(3));
    ASSERT_EQ(ear_->heard.size(), 1u);
    EXPECT_EQ(ear_->heard[0].message, "NETWORK_ERROR");
    EXPECT_EQ(QueueSize(), 1u);
}

TEST_F(NetworkTest, AnUploadOutlivesTheSceneThatAskedForIt) {
    SignIn(Accounts::Ann);
    TheUser().CurrentLevel = 1;
    backend_.Stop();
    auto request = LevelUpload();
    ear_->StartRoutine(Net().MakeRequest(request));
    // This destroys both the component the routine was started on and the listener of the request.
    // Neither may take the upload with it.
    Engine::Destroy(&ear_->gameObject());
    ear_ = nullptr;
    // The stopped back-end cannot take the upload, so the one entry stays in the queue to be
    // found.
    ASSERT_TRUE(Player().RunUntil([&] { return QueueSize() == 1; }, 20));
    backend_.Start();
}

TEST_F(NetworkTest, ConnectionCheckFollowsTheHealthCheck) {
    for (bool up : {true, false}) {
        if (!up) backend_.Stop();
        // An empty optional means no answer yet, which a plain bool could not tell from a check
        // that failed. The callback writes to this local, so the loop must not go on before it is
        // set.
        std::optional<bool> result;
        ear_->StartRoutine(Net().checkInternetConnection([&](bool ok) { result = ok; }));
        ASSERT_TRUE(Player().RunUntil([&] { return result.has_value(); }, 20));
        EXPECT_EQ(*result, up);
    }
    backend_.Start();
}

// Exact answer texts, on a scripted transport.
class ScriptedNetworkTest : public HubTest::Hub {
protected:
    ScriptedNetworkTest() : fake_(std::make_shared<Engine::Http::FakeTransport>()) {
        Engine::Http::SetDefault(fake_);
        // The scripts name full addresses, so those in the tests below must begin with this base.
        Network::Settings().overrideBaseUrl = "http://127.0.0.1:9";
        ear_ = &Engine::GameObject::Create("Ear").AddComponent<Ear>();
    }
    ~ScriptedNetworkTest() override {
        Engine::Http::ResetDefault();
        Network::ResetSettings();
    }
    // Signs in without filling the user. The password does not matter, since the answer is the
    // scripted one.
    void RunSignIn(const std::string& name) {
        auto run = std::make_shared<RequestRun>();
        ear_->StartRoutine(Network::Instance().MakeRequest(ApiRequest(name, LoginDto(name, "pw"), RequestTypes::LOGIN, ear_), run));
        ASSERT_TRUE(Player().RunUntil([&] { return run->done; }, 10));
    }
    // Held here as well as by the default transport, so that a test can change the script between
    // requests.
    std::shared_ptr<Engine::Http::FakeTransport> fake_;
    Ear* ear_ = nullptr;
};

// The log-out step counts as done when the status is 2xx and the body has fewer than 11
// characters: 10 pass, 11 do not, and a 302 fails however short its body. Whatever the log-out
// gives, the sign-in goes on and reports its role.
TEST_F(ScriptedNetworkTest, LogOutAnswersShorterThanElevenCharactersMeanLoggedOutAndTheSignInGoesOn) {
    const std::string login = R"({"data":{"learner":{"username":"ann","stage":1,"level":2},"token":"t0k"}})";
    fake_->Script("http://127.0.0.1:9/api/learner/login", Engine::Http::FakeReply::Answer(200, login));
    struct Case {
        int status;
        std::string body;
        const char* line;
    } cases[] = {
        {200, std::string(10, 'x'), "Log Out Successful"},
        {204, "", "Log Out Successful"},
        {200, std::string(11, 'x'), "Failed To Log Out"},
        // Only a 2xx answer logs out: a redirect or a refusal does not, however short its text.
        {302, "", "Failed To Log Out"},
        {401, "no", "Failed To Log Out"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.status);
        log_.Clear();
        ear_->heard.clear();
        // The log-out step runs only for a stored token, as the last part of this test shows, so
        // each round puts one there first.
        ASSERT_TRUE(Files().SaveToken("ann", "stored-token"));
        fake_->ClearScript();
        fake_->Script("http://127.0.0.1:9/api/learner/login", Engine::Http::FakeReply::Answer(200, login));
        fake_->Script("http://127.0.0.1:9/api/learner/logout", Engine::Http::FakeReply::Answer(c.status, c.body));
        RunSignIn("ann");
        EXPECT_TRUE(log_.Contains(c.line)) << log_.Dump();
        // The two lines must add up to 1, so the log-out is tried and reported once per sign-in.
        EXPECT_EQ(log_.Count("Log Out Successful") + log_.Count("Failed To Log Out"), 1);
        ASSERT_EQ(ear_->heard.size(), 1u);
        EXPECT_EQ(ear_->heard[0].message, "Learner");
    }
    log_.Clear();
    Files().DeleteToken("ann");
    RunSignIn("ann");
    EXPECT_TRUE(log_.Contains("No saved token for user: ann"));
}

// The role hangs on whether the learner record has an email field, not on the word turning up in a
// value. The first row has it in both names and stays a learner.
TEST_F(ScriptedNetworkTest, ALearnerWhoseDetailsMentionEmailStaysALearner) {
    struct Case {
        std::string answer;
        const char* role;
    } cases[] = {
        {R"({"data":{"learner":{"username":"emailia","name":"email","stage":1,"level":1},"token":"t"}})", "Learner"},
        {R"({"data":{"learner":{"email":"t@s.test","stage":1,"level":11},"token":"t"}})", "Teacher"},
    };
    for (auto& c : cases) {
        ear_->heard.clear();
        fake_->ClearScript();
        fake_->Script("http://127.0.0.1:9/api/learner/login", Engine::Http::FakeReply::Answer(200, c.answer));
        RunSignIn("x");
        ASSERT_EQ(ear_->heard.size(), 1u);
        EXPECT_EQ(ear_->heard[0].message, c.role);
    }
}

// A sign-in answer whose stage, level or name the program cannot keep is taken like an
// unreadable one: a network error, and nothing saved.
TEST_F(ScriptedNetworkTest, ASignInAnswerOutOfRangeIsRefusedAndNothingIsSaved) {
    // The highest level depends on the stage: on stage 1 level 12 is refused, while the test above
    // accepts 11. Stages 0 and 5 are refused, as is a name that would climb a folder if read as a
    // path.
    const char* answers[] = {
        R"({"data":{"learner":{"username":"ann","stage":0,"level":1},"token":"t0k"}})",
        R"({"data":{"learner":{"username":"ann","stage":5,"level":1},"token":"t0k"}})",
        R"({"data":{"learner":{"username":"ann","stage":1,"level":-1},"token":"t0k"}})",
        R"({"data":{"learner":{"username":"ann","stage":1,"level":12},"token":"t0k"}})",
        R"({"data":{"learner":{"email":"t@s.test","stage":4,"level":24},"token":"t0k"}})",
        R"({"data":{"learner":{"username":"../ann","stage":1,"level":1},"token":"t0k"}})",
        R"({"data":{"learner":{"username":"","stage":1,"level":1},"token":"t0k"}})",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        ear_->heard.clear();
        fake_->ClearScript();
        fake_->Script("http://127.0.0.1:9/api/learner/login", Engine::Http::FakeReply::Answer(200, answer));
        auto run = std::make_shared<RequestRun>();
        ear_->StartRoutine(
            Network::Instance().MakeRequest(ApiRequest("ann", LoginDto("ann", "pw"), RequestTypes::LOGIN, ear_), run));
        ASSERT_TRUE(Player().RunUntil([&] { return run->done; }, 10));
        EXPECT_FALSE(run->requestSuccessful);
        ASSERT_EQ(ear_->heard.size(), 1u);
        EXPECT_EQ(ear_->heard[0].message, "NETWORK_ERROR");
        EXPECT_FALSE(ear_->heard[0].success);
        // The preference, the secret and the token file are the places a good sign-in writes to,
        // so all three are checked.
        EXPECT_FALSE(Prefs().HasKey("CurrentUsername"));
        EXPECT_FALSE(Engine::Store::SecretStore::Instance().Get("CurrentPassword"));
        EXPECT_TRUE(HubTest::AllFiles(Data()).empty()) << "no token or other file is written";
    }
}

// Downloads give up by their deadline (the sign-in's, or their own), also while the back-end
// answers 504; uploads go on retrying.
TEST_F(ScriptedNetworkTest, DownloadsEndByTheirDeadlineAndUploadsKeepRetrying) {
    // Ten seconds, so that a download retried every two seconds makes several attempts before it
    // must give up.
    Network::Settings().totalTimeoutMs = 10'000;
    auto& user = TheUser();
    // The user is filled by hand instead of by a sign-in. Both stages are equal, as the upload in
    // the last row needs.
    user.Username = "ann";
    user.Stage = user.ActiveStage = 1;
    user.SetToken("t0k");
    struct Case {
        const char* what;
        Engine::Http::FakeReply reply;
        ApiRequest request;
        bool endsByTheDeadline;
    } cases[] = {
        {"a download answered 504 for ever", Engine::Http::FakeReply::Answer(504),
         ApiRequest("ann", LevelScoreDto(1, 3), RequestTypes::GET_LEVEL_SCORES, ear_), true},
        {"a download never answered", Engine::Http::FakeReply::Answer(200, "{}").After(1'000'000),
         ApiRequest("ann", {}, RequestTypes::GET_STICKERS, ear_), true},
        {"an upload answered 504 for ever", Engine::Http::FakeReply::Answer(504),
         ApiRequest("ann", StickerDto("stage1_level1_1"), RequestTypes::SET_STICKERS, ear_), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ear_->heard.clear();
        fake_->ClearScript();
        fake_->ScriptPrefix("http://127.0.0.1:9/api/learner/", c.reply);
        auto run = std::make_shared<RequestRun>();
        const double start = Player().runtime().unscaledTime();
        ear_->StartRoutine(Network::Instance().MakeRequest(c.request, run));
        // The result is not checked here, because the upload row is expected to use up the whole
        // 30 seconds, three times the deadline, without ending.
        Player().RunUntil([&] { return run->done; }, 30);
        const double took = Player().runtime().unscaledTime() - start;
        if (c.endsByTheDeadline) {
            ASSERT_TRUE(run->done);
            // The half second above the deadline allows for the frame steps in which the player
            // notices it.
            EXPECT_LE(took, 10.5);
            ASSERT_EQ(ear_->heard.size(), 1u);
            EXPECT_EQ(ear_->heard[0].message, "NETWORK_ERROR");
            EXPECT_FALSE(run->requestSuccessful);
        } else {
            EXPECT_FALSE(run->done) << "still retrying after " << took << " s";
            EXPECT_TRUE(ear_->heard.empty());
        }
    }
}

// A sign-in whose steps hang takes the no-answer path once its one deadline has passed.
TEST_F(ScriptedNetworkTest, ASignInThatHangsEndsUnansweredByItsDeadline) {
    // One deadline covers the log-out and the login step together. If each had its own 10 seconds,
    // the sign-in would take about 20 and miss the limit of 10.5 below.
    Network::Settings().totalTimeoutMs = 10'000;
    ASSERT_TRUE(Files().SaveToken("ann", "stored-token"));  // so the log-out step is sent too
    fake_->ScriptPrefix("http://127.0.0.1:9/api/learner/", Engine::Http::FakeReply::Answer(200, "").After(1'000'000));
    auto run = std::make_shared<RequestRun>();
    const double start = Player().runtime().unscaledTime();
    ear_->StartRoutine(Network::Instance().MakeRequest(ApiRequest("ann", LoginDto("ann", "pw"), RequestTypes::LOGIN, ear_), run));
    // The wait is much longer than the deadline, so a late end fails on the measured time and not
    // on this wait.
    ASSERT_TRUE(Player().RunUntil([&] { return run->done; }, 60));
    EXPECT_LE(Player().runtime().unscaledTime() - start, 10.5);
    ASSERT_EQ(ear_->heard.size(), 1u);
    EXPECT_EQ(ear_->heard[0].message, "NETWORK_ERROR");
    EXPECT_FALSE(run->requestSuccessful);

    // Starts as true, so a false at the end can only have come from the callback.
    bool reported = false, connected = true;
    ear_->StartRoutine(Network::Instance().checkInternetConnection([&](bool ok) {
        reported = true;
        connected = ok;
    }));
    ASSERT_TRUE(Player().RunUntil([&] { return reported; }, 60));
    EXPECT_FALSE(connected);
}

TEST(NetworkAddresses, EndpointsFollowTheBuildAndTheOverride) {
    // This test has no Hub fixture, so it makes a player of its own.
    Engine::HeadlessPlayer player;
    Network::ResetSettings();
    auto& net = Network::Instance();
    // The flag picks the live or the staging address, and a base address in the settings wins over
    // both. That base may end in a slash: the joined address still has a single one before the
    // path.
    net.releaseBuild = true;
    EXPECT_EQ(net.GetUrl(RequestTypes::SET_GAME_SCORES), "https://live.quendle.example/api/learner/gameScore");
    net.releaseBuild = false;
    EXPECT_EQ(net.levelScoreUrl(), "https://staging.quendle.example/api/learner/score");
    Network::Settings().overrideBaseUrl = "http://127.0.0.1:5000/";
    EXPECT_EQ(net.GetUrl(RequestTypes::LOG_OUT), "http://127.0.0.1:5000/api/learner/logout");
    EXPECT_EQ(net.GetUrl(static_cast<RequestTypes>(42)), "");
    // The settings outlive this test, so the override is taken out again for the next one.
    Network::ResetSettings();
}

}  // namespace
