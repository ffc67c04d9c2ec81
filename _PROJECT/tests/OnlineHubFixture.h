// A hub against the local back-end: quendle-backend on a free loopback port with its seeded
// accounts, the sign-in screen driven by name, restarts of the program that keep everything on
// the device, and waits for the uploads the back-end has answered.
#pragma once
#include "_PROJECT/LevelScores.h"
#include "_PROJECT/LevelSelectMap.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/tests/SceneFixture.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/ui/InputDriver.h"

#include <memory>
#include <string>

namespace HubTest {

class OnlineHub : public SceneHub {
public:
    OnlineHub() {
        Engine::Store::PasswordVerifier::SetCost(Engine::Store::PasswordCost::Minimum());
        Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>());
        Quendle::Container::Network::Settings().overrideBaseUrl = backend_.BaseUrl();
        Quendle::Container::LevelModelAssets::Reset();
    }
    ~OnlineHub() override {
        ClosePlayer();
        Engine::Http::ResetDefault();
        Quendle::Container::Network::ResetSettings();
        Engine::Store::PasswordVerifier::ResetCost();
        Quendle::Container::LevelModelAssets::Reset();
    }

    // Follows the player across restarts of the program.
    Engine::Ui::InputDriver& In() { return *in_; }
    std::int64_t IdOf(const Quendle::Backend::SeedAccount& account) { return backend_.Data().FindAccount(account.login)->id; }

    // Types and clicks on the sign-in screen until the scene given opens (the stage-1
    // introduction counts as seen).
    void SignInThrough(const Quendle::Backend::SeedAccount& account, const std::string& arrives) {
        Engine::Store::Preferences::Instance().SetInt(std::string(account.login) + ".PlayedS1Intro", 1);
        ASSERT_NE(Player().LoadScene(Quendle::Container::Scenes::Login), nullptr);
        Player().RunFrame();
        ASSERT_TRUE(In().Type("UsernameField", account.login));
        ASSERT_TRUE(In().Type("PasswordField", account.password));
        ASSERT_TRUE(In().Click("LoginButton"));
        ASSERT_TRUE(RunUntilScene(arrives, 30)) << ActiveScene();
        Player().RunFrames(3);
    }
    // The answered uploads (POSTs) to a back-end path.
    std::size_t Answered(const std::string& path) const {
        std::size_t done = 0;
        for (const auto& r : backend_.ReceivedOn(path))
            if (r.method == "POST" && r.status == 200) ++done;
        return done;
    }
    bool WaitForUploads(const std::string& path, std::size_t count) {
        return Player().RunUntil([&] { return Answered(path) >= count; }, 20);
    }
    // As after quitting and starting the program again: files, secrets and preferences stay.
    void RestartProgram() {
        ClosePlayer();
        ForgetHubServices();
        Quendle::Container::LevelModelAssets::Reset();
        Restart();
        RegisterCountedScenes();
        in_ = std::make_unique<Engine::Ui::InputDriver>(Player());
    }
    static void ForgetHubServices() {
        QuendleTest::ForgetHubServices();
        Quendle::Container::StickerSyncListener::ResetInstance();
    }

    Quendle::Backend::TestBackend backend_;
    std::unique_ptr<Engine::Ui::InputDriver> in_ = std::make_unique<Engine::Ui::InputDriver>(Player());
};

}  // namespace HubTest
