// The sign-in screen, driven like a user would: typing and clicking by object name on the
// headless player, against the local back-end over HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include "_PROJECT/FileManager.h"
#include "_PROJECT/Login.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/scenes/LoginScene.h"
#include "_PROJECT/tests/HubFixture.h"
#include "backend/TestBackend.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/ui/InputDriver.h"

using namespace Quendle::Container;
namespace Accounts = Quendle::Backend::TestAccounts;

namespace {

// Marks the scenes the sign-in routes to, so a test can tell where it arrived.
class Arrived : public Engine::Behaviour {};

class SignInScreen : public HubTest::Hub {
protected:
    SignInScreen() {
        Engine::Store::PasswordVerifier::SetCost(Engine::Store::PasswordCost::Minimum());
        Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>());
        Network::Settings().overrideBaseUrl = backend_.BaseUrl();
        RegisterScenes();
        Player().LoadScene("LoginScene");
        input_ = std::make_unique<Engine::Ui::InputDriver>(Player());
        Player().RunFrame();
    }
    ~SignInScreen() override {
        input_.reset();
        Engine::Http::ResetDefault();
        Network::ResetSettings();
        Engine::Store::PasswordVerifier::ResetCost();
    }

    void RegisterScenes() {
        Engine::SceneManager::RegisterScene("Assets/_PROJECT/Scenes/LoginScene", BuildLoginScene);
        for (const char* name : {"LevelIntroScene", "Stage1LevelSelectScene", "Stage2LevelSelectScene", "Stage3LevelSelectScene",
                                 "Stage4LevelSelectScene", "StageSelectScene"})
            Engine::SceneManager::RegisterScene(std::string("Assets/_PROJECT/Scenes/") + name,
                                                [](Engine::Scene& s) { s.CreateObject("Arrived").AddComponent<Arrived>(); });
    }

    std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->name(); }

    // Types and clicks; then runs until the screen routes away or shows its dialog.
    void SignIn(const std::string& name, const std::string& password) {
        ASSERT_TRUE(input_->Type("UsernameField", name));
        ASSERT_TRUE(input_->Type("PasswordField", password));
        ASSERT_TRUE(input_->Click("LoginButton"));
        Player().RunUntil([&] { return ActiveScene() != "LoginScene" || DialogShown(); }, 30);
        Player().RunFrames(3);
    }
    bool DialogShown() {
        auto* login = Engine::FindObjectOfType<Login>();
        return login && login->errorDialog && login->errorDialog->alpha > 0;
    }
    std::string DialogTitle() { return input_->Text("ErrorDialog/Title"); }
    std::string DialogText() { return input_->Text("ErrorDialog/Message"); }
    void BackToLogin() {
        Player().LoadScene("LoginScene");
        Player().RunFrame();
    }

    Quendle::Backend::TestBackend backend_;
    std::unique_ptr<Engine::Ui::InputDriver> input_;
};

TEST_F(SignInScreen, AStage1LearnerSeesTheIntroOnlyAtHerFirstOnlineSignIn) {
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    EXPECT_EQ(ActiveScene(), "LevelIntroScene");
    EXPECT_EQ(TheUser().UserRole(), "Learner");
    EXPECT_EQ(TheUser().Stage, 1);
    ASSERT_TRUE(TheUser().LevelScore);
    EXPECT_EQ(TheUser().LevelScore->size(), static_cast<std::size_t>(Accounts::Ann.level));
    EXPECT_TRUE(TheUser().GameScoreData);
    EXPECT_TRUE(TheUser().Rewards);
    EXPECT_EQ(Engine::Store::Preferences::Instance().GetInt("ann.PlayedS1Intro"), 1);

    BackToLogin();
    EXPECT_EQ(input_->Text("UsernameField"), Accounts::Ann.login) << "the remembered user fills the form";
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
        BackToLogin();
        SignIn(c.account.login, c.account.password);
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

TEST_F(SignInScreen, EmptyFieldsAndWrongPasswordsShowTheDialogAndARetryRoutesOnce) {
    struct Case {
        std::string name, password, message;
    } cases[] = {
        {"", "", "Password cannot be empty"},
        {"ann", "", "Password cannot be empty"},
        {"", "x", "Username cannot be empty"},
        {"ann", "wrong", "Please check that username and password are entered correctly."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        backend_.ClearReceived();
        SignIn(c.name, c.password);
        EXPECT_EQ(ActiveScene(), "LoginScene");
        EXPECT_TRUE(input_->IsShown("ErrorDialog/Message"));
        EXPECT_EQ(DialogTitle(), "Oops...");
        EXPECT_EQ(DialogText(), c.message);
        ASSERT_TRUE(input_->Click("ErrorDialog/DismissButton"));
        Player().RunFrame();
        EXPECT_FALSE(DialogShown());
    }
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    EXPECT_EQ(ActiveScene(), "LevelIntroScene");
    EXPECT_TRUE(backend_.ReceivedOn("login").size() >= 1u);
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
    EXPECT_EQ(DialogTitle(), "Warning");
    EXPECT_EQ(DialogText(), "Unable to connect to the server. Local data will be used until a connection can be established.");
    ASSERT_TRUE(input_->Click("ErrorDialog/DismissButton"));
    Player().RunUntil([&] { return ActiveScene() != "LoginScene"; }, 30);
    EXPECT_EQ(ActiveScene(), "Stage1LevelSelectScene") << "offline, the stage-1 map opens without the intro";
    EXPECT_EQ(TheUser().UserRole(), "Learner");
    EXPECT_FALSE(log_.ContainsSubstring(Accounts::Ann.password));
    backend_.Start();
}

TEST_F(SignInScreen, TheOfflineQueueIsReplayedAfterAnOnlineSignIn) {
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    backend_.Stop();
    TheUser().CurrentLevel = 1;
    Network::Instance().Send(ApiRequest(Accounts::Ann.login, StickerDto("stage1_level1_1"), RequestTypes::SET_STICKERS, nullptr));
    ASSERT_TRUE(Player().RunUntil([&] {
        auto q = Files().LoadQueue();
        return q && q->size() == 1;
    }, 20));
    backend_.Start();
    backend_.ClearReceived();
    BackToLogin();
    SignIn(Accounts::Ann.login, Accounts::Ann.password);
    Player().RunUntil([&] {
        auto q = Files().LoadQueue();
        return q && q->empty();
    }, 20);
    auto posted = backend_.ReceivedOn("sticker");
    int uploads = 0;
    for (auto& r : posted) uploads += r.method == "POST";
    EXPECT_EQ(uploads, 1);
}

}  // namespace
