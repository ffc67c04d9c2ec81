// The sign-in screen, driven like a user would: typing and clicking by object name on the
// headless player, against the local back-end over HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include "_PROJECT/FileManager.h"
#include "_PROJECT/Login.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/scenes/LoginScene.h"
#include "_PROJECT/tests/HubFixture.h"
#include "backend/TestBackend.h"
#include "engine/net/FakeTransport.h"
#include "engine/store/KeyStore.h"
#include "engine/store/SecretStore.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/ui/InputDriver.h"

using namespace Quendle::Container;
using Quendle::Backend::Fault;
namespace Accounts = Quendle::Backend::TestAccounts;

namespace {

// Marks the scenes the sign-in routes to, so a test can tell where it arrived.
class Arrived : public Engine::Behaviour {};

// The sign-in screen on the headless player, over a given transport and back-end address.
class LoginScreen : public HubTest::Hub {
protected:
    // Checking a password is slow on purpose, and these tests sign in many times. The setting is
    // shared by the whole process, so the destructor puts it back.
    LoginScreen() { Engine::Store::PasswordVerifier::SetCost(Engine::Store::PasswordCost::Minimum()); }
    ~LoginScreen() override {
        // The driver was built on the player, so it is let go first. The resets that follow undo
        // settings that would otherwise reach into the next test.
        input_.reset();
        Engine::Http::ResetDefault();
        Network::ResetSettings();
        Login::ResetHelp();
        Engine::Store::PasswordVerifier::ResetCost();
    }

    void Open(std::shared_ptr<Engine::Http::Transport> transport, const std::string& baseUrl) {
        // The transport, the address and the scenes are all set before the load, so the screen
        // cannot send a request to another back-end or route to a scene that is not registered.
        Engine::Http::SetDefault(std::move(transport));
        Network::Settings().overrideBaseUrl = baseUrl;
        RegisterScenes();
        Player().LoadScene("LoginScene");
        input_ = std::make_unique<Engine::Ui::InputDriver>(Player());
        Player().RunFrame();
    }

    void RegisterScenes() {
        Engine::SceneManager::RegisterScene("Assets/_PROJECT/Scenes/LoginScene", BuildLoginScene);
        for (const char* name : {"LevelIntroScene", "Stage1LevelSelectScene", "Stage2LevelSelectScene", "Stage3LevelSelectScene",
                                 "Stage4LevelSelectScene", "StageSelectScene"})
            Engine::SceneManager::RegisterScene(std::string("Assets/_PROJECT/Scenes/") + name, [this](Engine::Scene& s) {
                // The builder keeps a pointer to the fixture and runs at each load, so loading a
                // scene twice counts as two arrivals.
                ++arrivals_;
                s.CreateObject("Arrived").AddComponent<Arrived>();
            });
    }

    std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->name(); }
    // Time as the player counts it, unaffected by any time scale; the deadline tests take
    // differences of it.
    double Now() { return Player().runtime().unscaledTime(); }

    // Types and clicks; then runs until the screen routes away or shows its dialog.
    void SignIn(const std::string& name, const std::string& password) {
        // The form may already hold the remembered user, so these tests rely on Type replacing the
        // text of a field rather than adding to it.
        ASSERT_TRUE(input_->Type("UsernameField", name));
        ASSERT_TRUE(input_->Type("PasswordField", password));
        ASSERT_TRUE(input_->Click("LoginButton"));
        // The result is not checked. If neither a new scene nor a dialog comes in time, the
        // caller's next expectation on the scene or the dialog fails.
        Player().RunUntil([&] { return ActiveScene() != "LoginScene" || DialogShown(); }, 30);
        Player().RunFrames(3);
    }
    bool DialogShown() {
        // Gives false once the screen has routed away, as there is then no Login in the scene to
        // ask.
        auto* login = Engine::FindObjectOfType<Login>();
        return login && login->errorDialog && login->errorDialog->alpha > 0;
    }
    std::string DialogTitle() { return input_->Text("ErrorDialog/Title"); }
    std::string DialogText() { return input_->Text("ErrorDialog/Message"); }
    // Dismisses the dialog; then runs until the screen routes away, or hides or changes the dialog.
    void Dismiss() {
        // The text is noted before the click because one dialog can give way to another. Waiting
        // for the dialog to close would miss that case and run into the time limit.
        const std::string shown = DialogTitle() + "\n" + DialogText();
        ASSERT_TRUE(input_->Click("ErrorDialog/DismissButton"));
        Player().RunUntil([&] {
            return ActiveScene() != "LoginScene" || !DialogShown() || DialogTitle() + "\n" + DialogText() != shown;
        }, 30);
        Player().RunFrames(3);
    }
    void BackToLogin() {
        // Reloads the scene, which also removes a dialog left open and fills the form again from
        // the remembered user.
        Player().LoadScene("LoginScene");
        Player().RunFrame();
    }

    // Empty until Open has loaded the screen; a test must not type or click before that.
    std::unique_ptr<Engine::Ui::InputDriver> input_;
    int arrivals_ = 0;  // scenes the sign-in routed to
};

// Against the local back-end over HTTP on 127.0.0.1.
class SignInScreen : public LoginScreen {
protected:
    // The back-end is a member and so already exists when this body runs, which is why its address
    // can be asked for here.
    SignInScreen() { Open(std::make_shared<Engine::Http::CurlTransport>(), backend_.BaseUrl()); }
    Quendle::Backend::TestBackend backend_;
};

TEST_F(SignInScreen, AStage1LearnerSeesTheIntroOnlyAtHerFirstOnlineSignIn) {
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    EXPECT_EQ(ActiveScene(), "LevelIntroScene");
    EXPECT_EQ(TheUser().UserRole(), "Learner");
    EXPECT_EQ(TheUser().Stage, 1);
    ASSERT_TRUE(TheUser().LevelScore);
    // One score per unlocked level, no more; the second sign-in below checks the same size again
    // to catch entries being appended.
    EXPECT_EQ(TheUser().LevelScore->size(), static_cast<std::size_t>(Accounts::Ann.level));
    EXPECT_TRUE(TheUser().GameScoreData);
    EXPECT_TRUE(TheUser().Rewards);
    // This flag is what sends the second sign-in to the map instead of the intro.
    EXPECT_EQ(Engine::Store::Preferences::Instance().GetInt("ann.PlayedS1Intro"), 1);

    BackToLogin();
    EXPECT_EQ(input_->Text("UsernameField"), Accounts::Ann.login) << "the remembered user fills the form";
    // Nothing is typed this time: the remembered name and password must be enough to sign in.
    ASSERT_TRUE(input_->Click("LoginButton"));
    Player().RunUntil([&] { return ActiveScene() != "LoginScene"; }, 30);
    EXPECT_EQ(ActiveScene(), "Stage1LevelSelectScene");
    EXPECT_EQ(TheUser().LevelScore->size(), static_cast<std::size_t>(Accounts::Ann.level)) << "no entries are added twice";
}

TEST_F(SignInScreen, RoutesEachRoleAndStage) {
    struct Case {
        Quendle::Backend::SeedAccount account;
        const char* scene;
    } cases[] = {{Accounts::Tess, "StageSelectScene"}, {Accounts::Ben, "Stage2LevelSelectScene"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.account.login);
        // The sign-in before this one ended in another scene, so each row starts by loading the
        // form again.
        BackToLogin();
        SignIn(c.account.login, c.account.password);
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

TEST_F(SignInScreen, EmptyFieldsAndWrongPasswordsShowTheDialogAndARetryRoutesOnce) {
    // With both fields empty the password's message is expected, so the password is checked before
    // the name.
    struct Case {
        std::string name, password, message;
        bool sent;  // whether the attempt reaches the back-end at all
    } cases[] = {
        {"", "", "Password cannot be empty", false},
        {"ann", "", "Password cannot be empty", false},
        {"", "x", "Username cannot be empty", false},
        // A name that cannot be a folder of the store could keep no progress.
        {"ann/../ben", "x", "This username cannot be used on this device. Please check it and try again.", false},
        {"ann", "wrong", "Please check that username and password are entered correctly.", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each row, so that the check below sees the requests of this attempt alone.
        backend_.ClearReceived();
        SignIn(c.name, c.password);
        // Leaves time for a request that should not be sent to reach the back-end before the list
        // is read.
        Player().RunFrames(10);
        EXPECT_EQ(backend_.Received().empty(), !c.sent);
        EXPECT_EQ(ActiveScene(), "LoginScene");
        EXPECT_TRUE(input_->IsShown("ErrorDialog/Message"));
        EXPECT_EQ(DialogTitle(), "Oops...");
        EXPECT_EQ(DialogText(), c.message);
        ASSERT_TRUE(input_->Click("ErrorDialog/DismissButton"));
        Player().RunFrame();
        EXPECT_FALSE(DialogShown());
    }
    // After five refused attempts the same form must still work, and as none of them signed her
    // in, this counts as her first sign-in and shows the intro.
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    EXPECT_EQ(ActiveScene(), "LevelIntroScene");
    EXPECT_TRUE(backend_.ReceivedOn("login").size() >= 1u);
}

TEST_F(SignInScreen, ShowsTheVersionAndTheHelpOfTheSettings) {
    EXPECT_EQ(input_->Text("VersionNumber"), "Version 23.10.08");
    // Changed while the screen is already open: the help text is put together at the click, not
    // when the scene is built. The destructor resets it.
    Login::Help() = {"help@school.test", "https://help.school.test"};
    ASSERT_TRUE(input_->Click("HelpButton"));
    EXPECT_EQ(DialogTitle(), "Need Help?");
    EXPECT_EQ(DialogText(), "Please contact us at help@school.test or visit https://help.school.test.");
    EXPECT_TRUE(log_.Contains("User has requested help"));
    ASSERT_TRUE(input_->Click("ErrorDialog/DismissButton"));
    EXPECT_FALSE(DialogShown());
}

TEST_F(SignInScreen, ASecondClickWhileASignInRunsChangesNothing) {
    ASSERT_TRUE(input_->Type("UsernameField", Accounts::Ann.login));
    ASSERT_TRUE(input_->Type("PasswordField", Accounts::Ann.password));
    backend_.ClearReceived();
    ASSERT_TRUE(input_->Click("LoginButton"));
    // Checked without running a frame, so the overlay must go up within the click itself. If it
    // waited for the next frame, a second click could still get in.
    EXPECT_TRUE(input_->IsShown("LoadingImage/Spinner"));
    // Click gives false when something else lies over the button, which is how the driver shows
    // that a user could not press it.
    EXPECT_FALSE(input_->Click("LoginButton")) << "the busy overlay covers the button";
    EXPECT_FALSE(input_->Click("HelpButton"));
    ASSERT_TRUE(Player().RunUntil([&] { return ActiveScene() != "LoginScene"; }, 30));
    // A second sign-in would need some frames to reach the back-end or to route again, so the
    // counts are read after these.
    Player().RunFrames(30);
    EXPECT_EQ(backend_.ReceivedOn("login").size(), 1u);
    EXPECT_EQ(arrivals_, 1) << "one route";
    EXPECT_EQ(ActiveScene(), "LevelIntroScene");
}

// A back-end that holds every answer costs the sign-in its one deadline, not one per step.
TEST_F(SignInScreen, ASlowBackEndCostsTheSignInOneDeadline) {
    SignIn(Accounts::Ann.login, Accounts::Ann.password);  // her token, record and verifier are stored
    ASSERT_EQ(ActiveScene(), "LevelIntroScene");
    // Shortened after the good sign-in, which still ran with the usual limit, so that only the
    // attempt against the hanging back-end is held to 3 seconds.
    Network::Settings().totalTimeoutMs = 3000;
    for (const char* path : {"logout", "login", "healthcheck"}) backend_.ScriptFault(Fault::Hang(path));
    BackToLogin();
    const double start = Now();
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    // The limit is 3 seconds plus half a second of slack. If each of the three held calls waited
    // for its own deadline, this would come to about 9.
    EXPECT_LE(Now() - start, 3.5) << "the log-out step, the sign-in and the check share one deadline";
    EXPECT_EQ(DialogTitle(), "Warning") << "then the no-answer path: the local data";
    const double dismissed = Now();
    Dismiss();
    EXPECT_EQ(ActiveScene(), "Stage1LevelSelectScene");
    // Going on with the local data is held to the same limit, so the requests still hanging must
    // not delay the route either.
    EXPECT_LE(Now() - dismissed, 3.5);
    // Lets go of the held requests, so the back-end does not have to shut down with calls still
    // waiting.
    backend_.ReleaseHangs();
}

TEST_F(SignInScreen, DownloadsAnsweredWithGatewayTimeOutsForEverStillLetTheSignInRoute) {
    Network::Settings().totalTimeoutMs = 3000;
    // The fault has no end, so trying again can never succeed; the deadline is what must stop the
    // retries and let the sign-in go on.
    backend_.ScriptFault(Fault::Code("score", 504));
    const double start = Now();
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    EXPECT_EQ(ActiveScene(), "LevelIntroScene");
    EXPECT_LE(Now() - start, 3.5);
    // Shows that the route was reached by way of the retries and not because the download was
    // skipped.
    EXPECT_GE(log_.Count("Request timed out. Retrying..."), 1);
}

TEST_F(SignInScreen, ATeacherWhoseGameScoresCannotBeDownloadedStillReachesTheStagePicker) {
    // One of the downloads fails for good. For a teacher this must not fall back to a local table,
    // and it must not hold up the route.
    backend_.ScriptFault(Fault::Code("gameScore", 500));
    SignIn(Accounts::Tess.login, Accounts::Tess.password);
    EXPECT_EQ(ActiveScene(), "StageSelectScene");
    EXPECT_FALSE(TheUser().GameScoreData) << "no local table is loaded for a teacher";
    EXPECT_FALSE(log_.ContainsSubstring("GameScoreData.dat")) << "nor even looked for";
    // The failure stays with its own part: the level scores were downloaded and are kept.
    EXPECT_TRUE(TheUser().LevelScore);
}

// Offline sign-ins whose stored data cannot carry the user on end in their dialog, never on
// a blank form.
TEST_F(SignInScreen, OfflineSignInsThatCannotGoOnEndInTheirDialog) {
    // One good online sign-in fills the store; each row then damages a single thing in it.
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    ASSERT_EQ(ActiveScene(), "LevelIntroScene");
    backend_.Stop();
    const std::string unable = "Unable to login. Please check your username and password or try again later.";
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so the rows need no captures and run against the store
        // of the current test.
        std::function<void(SignInScreen&)> arrange;
        std::vector<std::pair<std::string, std::string>> dialogs;  // title and text, each dismissed in turn
    } cases[] = {
        {"a stored part is missing", [](SignInScreen& t) { t.Files().DeleteLevelScoreData("ann", 1); },
         {{"Oops...", "The login process was cancelled. Please check your internet connection and try again."}}},
        {"a stored role that is neither", [](SignInScreen& t) { t.Files().SaveUserData("ann", Models::UserData("ann", "Admin", 1, 3)); },
         {{"Warning", "Unable to connect to the server. Local data will be used until a connection can be established."},
          {"Oops...", "This User does not have a valid type."}}},
        {"a stored stage the program does not have", [](SignInScreen& t) {
             // Only the user record points to stage 9. The level scores, game scores and stickers
             // saved next rule out a missing part as the reason for the refusal.
             t.Files().SaveUserData("ann", Models::UserData("ann", "Learner", 9, 3));
             // Everything else of that stage is there, as a sign-in that saved it would leave it.
             t.Files().SaveLevelScoreData("ann", {0, 0, 0}, 9);
             t.Files().SaveGameScoreData("ann", std::make_shared<JsonObjects::GameScoreData>(), 9);
             t.Files().SaveStickers("ann", Models::StickerData(), 9);
         },
         {{"Oops...", unable}}},
        {"a stored level beyond the stage", [](SignInScreen& t) { t.Files().SaveUserData("ann", Models::UserData("ann", "Learner", 1, 40)); },
         {{"Oops...", unable}}},
    };
    // Copied before the first row changes the record, so that every row can be undone from it.
    auto good = Files().LoadUserData("ann");
    ASSERT_TRUE(good);
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        BackToLogin();
        SignIn(Accounts::Ann.login, Accounts::Ann.password);
        // Dismiss returns once the dialog has changed or closed, so each turn compares the next
        // dialog of the row and not the one before it.
        for (auto& [title, text] : c.dialogs) {
            EXPECT_EQ(DialogTitle(), title);
            EXPECT_EQ(DialogText(), text);
            Dismiss();
        }
        EXPECT_EQ(ActiveScene(), "LoginScene");
        EXPECT_FALSE(DialogShown());
        // Back to her good stored data for the next case.
        ASSERT_TRUE(Files().SaveUserData("ann", *good));
        // The first row deletes these scores, and the rows after it must fail for their own reason
        // instead of for this one.
        ASSERT_TRUE(Files().SaveLevelScoreData("ann", {0, 0, 0}, 1));
        BackToLogin();
    }
}

// A damaged record file does not keep a learner from signing in offline: the store sets it
// aside and reports it, and its part starts afresh until the next online sign-in.
TEST_F(SignInScreen, OfflineADamagedRecordFileIsSetAsideAndItsPartStartsAfresh) {
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    ASSERT_EQ(ActiveScene(), "LevelIntroScene");
    backend_.Stop();
    struct Case {
        const char* file;
        // What a fresh part looks like: 11 zeros for the level scores, game scores for levels 1 to
        // 11, and a sticker book that exists.
        std::function<bool(User&)> fresh;
    } cases[] = {
        {"LevelScoreData.dat", [](User& u) { return u.LevelScore && *u.LevelScore == std::vector<int>(11, 0); }},
        {"GameScoreData.dat", [](User& u) { return u.GameScoreData && u.GameScoreData->levels.size() == 11u &&
                                                   u.GameScoreData->levels[10].level == 11; }},
        {"StickerData.dat", [](User& u) { return u.Rewards != nullptr; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = Data() / "ann" / "stage1" / c.file;
        // Guards the test itself: a wrong file name would otherwise create a new file and damage
        // nothing.
        ASSERT_TRUE(std::filesystem::exists(file));
        // The length is given because the bytes contain zeros, at the first of which a plain C
        // string would end. 4 + 1 + 3 + 7 bytes make 15.
        HubTest::Spit(file, std::string("QDAT\x01\0\0\0garbage", 15));
        // All three parts are dropped from memory, so whatever is there after the sign-in was
        // loaded or made by it.
        TheUser().LevelScore.reset();
        TheUser().GameScoreData.reset();
        TheUser().Rewards.reset();
        // Each row needs its own report, so the message of the row before must not be left to
        // satisfy the check.
        log_.Clear();
        BackToLogin();
        SignIn(Accounts::Ann.login, Accounts::Ann.password);
        EXPECT_EQ(DialogTitle(), "Warning");
        EXPECT_EQ(DialogText(), "Unable to connect to the server. Local data will be used until a connection can be established.");
        Dismiss();
        EXPECT_EQ(ActiveScene(), "Stage1LevelSelectScene");
        EXPECT_TRUE(c.fresh(TheUser()));
        EXPECT_TRUE(log_.ContainsSubstring("were damaged and set aside")) << log_.Dump();
        // The damaged file keeps its name with a numbered ending, so its contents are not lost
        // when the part is written again.
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-1")) << "kept aside";
        // The other parts were read from their files as they were.
        EXPECT_TRUE(TheUser().LevelScore && TheUser().GameScoreData && TheUser().Rewards);
        // Her data stored again for the next case, as her next game would store it.
        Models::StickerData books;
        // The file holds a record around the stage books, so her book is put in its stage 1 place
        // before it is saved.
        books.stage1Stickers = TheUser().Rewards;
        // The damaged file was moved aside, so without these saves a later row would find this
        // part missing rather than in good order.
        ASSERT_TRUE(Files().SaveLevelScoreData("ann", *TheUser().LevelScore, 1));
        ASSERT_TRUE(Files().SaveGameScoreData("ann", TheUser().GameScoreData, 1));
        ASSERT_TRUE(Files().SaveStickers("ann", books, 1));
    }
    backend_.Start();
}

TEST_F(SignInScreen, WithoutTheBackEndAKnownUserSignsInFromTheStoreAfterAWarning) {
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    ASSERT_EQ(ActiveScene(), "LevelIntroScene");
    backend_.Stop();

    struct Case {
        std::string name, password, title, message;
    } refused[] = {
        {"ann", "not-her-password", "Oops...", "Unable to login. Please check your username and password or try again later."},
        {"ben", Accounts::Ben.password, "Oops...", "Unable to login. Please check your username and password or try again later."},
    };
    for (auto& c : refused) {
        SCOPED_TRACE(c.name);
        BackToLogin();
        SignIn(c.name, c.password);
        EXPECT_EQ(ActiveScene(), "LoginScene");
        EXPECT_EQ(DialogTitle(), c.title);
        EXPECT_EQ(DialogText(), c.message);
    }

    BackToLogin();
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    // The warning comes after the password has been accepted; the refused rows above go straight
    // to their error.
    EXPECT_EQ(DialogTitle(), "Warning");
    EXPECT_EQ(DialogText(), "Unable to connect to the server. Local data will be used until a connection can be established.");
    ASSERT_TRUE(input_->Click("ErrorDialog/DismissButton"));
    Player().RunUntil([&] { return ActiveScene() != "LoginScene"; }, 30);
    EXPECT_EQ(ActiveScene(), "Stage1LevelSelectScene") << "offline, the stage-1 map opens without the intro";
    EXPECT_EQ(TheUser().UserRole(), "Learner");
    // The log now covers an online sign-in, two refusals and an offline one; her password must be
    // in none of it.
    EXPECT_FALSE(log_.ContainsSubstring(Accounts::Ann.password));
    backend_.Start();
}

TEST_F(SignInScreen, TheOfflineQueueIsReplayedAfterAnOnlineSignIn) {
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    backend_.Stop();
    TheUser().CurrentLevel = 1;
    // Sent straight through the network layer with no callback, as no game runs here. With the
    // back-end down it has to end up in the queue.
    Network::Instance().Send(ApiRequest(Accounts::Ann.login, StickerDto("stage1_level1_1"), RequestTypes::SET_STICKERS, nullptr));
    ASSERT_TRUE(Player().RunUntil([&] {
        auto q = Files().LoadQueue();
        return q && q->size() == 1;
    }, 20));
    backend_.Start();
    // Cleared after the restart, so the uploads counted below can only come from the replay.
    backend_.ClearReceived();
    BackToLogin();
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    // An empty queue means the entry was taken out after being sent. Should this time out, the
    // count of uploads below shows whether it ever arrived.
    Player().RunUntil([&] {
        auto q = Files().LoadQueue();
        return q && q->empty();
    }, 20);
    auto posted = backend_.ReceivedOn("sticker");
    int uploads = 0;
    // The sign-in downloads stickers from the same address, so only POST requests count as
    // uploads. Exactly one means the entry was neither lost nor sent twice.
    for (auto& r : posted) uploads += r.method == "POST";
    EXPECT_EQ(uploads, 1);
}

// Against a scripted back-end, for answers the local one never gives.
class ScriptedSignInScreen : public LoginScreen {
protected:
    static constexpr const char* kBase = "http://127.0.0.1:9";
    // The transport is created before this body runs. The fixture keeps its own share of it, so
    // tests can change the answers while the screen is using it.
    ScriptedSignInScreen() { Open(http_, kBase); }

    std::string Url(const std::string& endpoint) const { return std::string(kBase) + "/api/learner/" + endpoint; }
    // The back-end answers every call: the sign-in with `answer`, the downloads with records.
    void Online(const std::string& answer) {
        using Engine::Http::FakeReply;
        using Engine::Http::Method;
        // Starts from nothing, so an answer scripted for an earlier row or for an earlier sign-in
        // cannot be served again.
        http_->ClearScript();
        http_->Script(Url("login"), FakeReply::Answer(200, answer));
        http_->Script(Url("logout"), FakeReply::Answer(200, ""));
        // Matched by prefix because the download addresses go on after the endpoint. The -1 for
        // level 2 stands for no score and is kept as 0, which the offline test below relies on.
        http_->ScriptPrefix(Method::Get, Url("score"), FakeReply::Answer(200, R"({"data":{"stage":1,"levels":[2,-1]}})"));
        http_->ScriptPrefix(Method::Get, Url("gameScore"),
                            FakeReply::Answer(200, R"({"levels":[{"level":1,"scores":[2,0,0,0,0,0]},{"level":2,"scores":[0,0,0,0,0,0]}]})"));
        // Bound to GET, so an upload of a sticker would find no answer here.
        http_->Script(Method::Get, Url("sticker"), FakeReply::Answer(200, R"({"data":{"stickers":[]}})"));
        http_->Script(Url("healthcheck"), FakeReply::Answer(200, "OK"));
    }
    void Offline() { http_->ClearScript(); }  // unscripted calls get no answer

    std::shared_ptr<Engine::Http::FakeTransport> http_ = std::make_shared<Engine::Http::FakeTransport>();
};

// The back-end knows the learner by another spelling than the one she types: every file, the
// verifier and the remembered name go under its name, so her offline sign-in finds them.
TEST_F(ScriptedSignInScreen, ALearnerWhoseNameTheBackEndSpellsOtherwiseSignsInOnlineThenOffline) {
    Online(R"({"data":{"learner":{"username":"amy","stage":1,"level":2},"token":"t0k"}})");
    // Typed with a capital letter while the back-end answers with a small one; from here on her
    // name is the one in the answer.
    SignIn("Amy", "amy-pass");
    ASSERT_EQ(ActiveScene(), "LevelIntroScene");
    EXPECT_EQ(TheUser().Username, "amy");
    EXPECT_EQ(Prefs().GetString("CurrentUsername"), "amy");
    EXPECT_EQ(HubTest::Names(Data()), (std::vector<std::string>{"amy"})) << "one folder for her files";
    // Stored under the spelling of the back-end. Under the typed one, an offline sign-in that
    // looks for "amy" would not find it.
    EXPECT_TRUE(Engine::Store::SecretStore::Instance().Get(Login::VerifierName("amy")));

    Offline();
    // Emptied so that the name typed next is the only hint the offline sign-in has.
    Prefs().SetString("CurrentUsername", "");  // signed out: the form is empty
    BackToLogin();
    // Offline there is no answer to correct the spelling, so the typed "Amy" has to be matched to
    // the stored "amy" on the device.
    SignIn("Amy", "amy-pass");
    EXPECT_EQ(DialogTitle(), "Warning");
    Dismiss();
    EXPECT_EQ(ActiveScene(), "Stage1LevelSelectScene");
    EXPECT_EQ(TheUser().Username, "amy");
    EXPECT_EQ(Prefs().GetString("CurrentUsername"), "amy");
    ASSERT_TRUE(TheUser().LevelScore);
    // The downloaded list was 2 and -1. Reading 2 and 0 here shows that the scores came from the
    // files of the first sign-in.
    EXPECT_EQ(*TheUser().LevelScore, (std::vector<int>{2, 0}));
    EXPECT_EQ(HubTest::Names(Data()), (std::vector<std::string>{"amy"}));

    // Typed the way the back-end spells it, the same user signs in.
    BackToLogin();
    SignIn("amy", "amy-pass");
    EXPECT_EQ(DialogTitle(), "Warning");
    // The warning of the sign-in before is left open on purpose: loading the scene again clears
    // it.
    BackToLogin();
    // Matching the name loosely must not loosen the check of the password.
    SignIn("Amy", "wrong");
    EXPECT_EQ(DialogText(), "Unable to login. Please check your username and password or try again later.");
}

TEST_F(ScriptedSignInScreen, AnAnswerTheProgramCannotUseShowsADialogAndSavesNothing) {
    // Each answer has one value out of bounds: stage 5 where the stages end at 4, level 30 in a
    // stage of 11 levels, and a name that would lead out of its own folder.
    const char* answers[] = {
        R"({"data":{"learner":{"username":"amy","stage":5,"level":2},"token":"t0k"}})",
        R"({"data":{"learner":{"username":"amy","stage":1,"level":30},"token":"t0k"}})",
        R"({"data":{"learner":{"username":"amy/../ben","stage":1,"level":2},"token":"t0k"}})",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        Online(answer);
        BackToLogin();
        SignIn("amy", "amy-pass");
        EXPECT_EQ(ActiveScene(), "LoginScene");
        EXPECT_EQ(DialogText(), "Unable to login. Please check your username and password or try again later.");
        // Refusing the answer is not enough: it must be checked before the first write, or a bad
        // name could already have made a folder or a file.
        EXPECT_TRUE(HubTest::AllFiles(Data()).empty());
        EXPECT_EQ(arrivals_, 0);
    }
}

}  // namespace

namespace {

// The remembered password and the key that seals Token.dat are on no disk: not after an
// online sign-in, not after the program is closed without signing out.
TEST_F(SignInScreen, NeitherThePasswordNorTheTokenKeyIsWrittenToAnyFile) {
    // Begins with a real sign-in, which leaves a token, its key and a remembered password to
    // search for.
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    ASSERT_EQ(ActiveScene(), "LevelIntroScene");
    auto token = Files().LoadToken("ann");
    ASSERT_TRUE(token);
    auto key = Engine::Store::KeyStore(Engine::Store::SecretStore::Instance()).Key();
    ASSERT_TRUE(key);
    // Without this the search below would prove little: a password that is not remembered at all
    // would be found on no disk either.
    ASSERT_TRUE(Engine::Store::SecretStore::Instance().Get("CurrentPassword"));
    auto expectOnNoDisk = [&](const char* when) {
        SCOPED_TRACE(when);
        // Searches the whole temporary folder of the test and not just the data folder, so
        // preferences and other side files are covered too.
        auto files = HubTest::AllFiles(Temp());
        // With no files to look at, the loop below would pass without checking anything.
        EXPECT_FALSE(files.empty());
        for (auto& [path, bytes] : files) {
            EXPECT_EQ(bytes.find(Accounts::Ann.password), std::string::npos) << path;
            EXPECT_EQ(bytes.find(*token), std::string::npos) << path;
            // The search is for the raw bytes of the key, as they would lie in a file that held it
            // unencoded.
            EXPECT_EQ(bytes.find(key->View()), std::string::npos) << path;
        }
    };
    expectOnNoDisk("signed in");
    // Closed without signing out: the preferences are saved as the program ends, and what
    // lived in its memory is gone.
    ClosePlayer();
    // Written out before the second search, so that the preferences file is among the files it
    // reads.
    ASSERT_TRUE(Prefs().Save());
    // Sets the secret store up anew, as the next start of the program would, so what is read from
    // it below is no longer what this run had put in memory.
    Engine::Store::SecretStore::SetInstanceFolder(Temp() / "secrets");
    expectOnNoDisk("closed");
    // The name is meant to survive the end of the program, as it fills the form at the next start;
    // the password is not.
    EXPECT_EQ(Prefs().GetString("CurrentUsername"), "ann");
    EXPECT_FALSE(Engine::Store::SecretStore::Instance().Get("CurrentPassword"))
        << "without a desktop Secret Service the password is not remembered across runs";
}

}  // namespace
