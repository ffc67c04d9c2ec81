// A game's level reached as a learner reaches it: quendle-backend on a free loopback port with
// its seeded accounts, the sign-in screen, the stage's level map and the level's game menu, the
// game's button and the loading screen; after the level, a sticker picked in the reward scene
// and the game menu back with its stars. Laid over a game's own play fixture (its scenes
// registered, its pointer helpers), which must stand on QuendleTest::LearnerTest.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "_PROJECT/LevelScores.h"
#include "_PROJECT/LevelSelectMap.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/SceneTable.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputDriver.h"

namespace QuendleTest {

template <class GameFixture>
class FromTheGameMenu : public GameFixture {
protected:
    using Account = Quendle::Backend::SeedAccount;

    FromTheGameMenu() {
        Engine::Store::PasswordVerifier::SetCost(Engine::Store::PasswordCost::Minimum());
        Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>());
        Quendle::Container::Network::Settings().overrideBaseUrl = backend_.BaseUrl();
        Quendle::Container::LevelModelAssets::Reset();
        // Whoever the game's fixture signed in goes: the sign-in screen makes the user.
        QuendleTest::ForgetHubServices();
        Quendle::Container::StickerSyncListener::ResetInstance();
    }
    ~FromTheGameMenu() override {
        this->ClosePlayer();
        Engine::Http::ResetDefault();
        Quendle::Container::Network::ResetSettings();
        Engine::Store::PasswordVerifier::ResetCost();
        Quendle::Container::LevelModelAssets::Reset();
        Quendle::Container::StickerSyncListener::ResetInstance();
    }

    static std::string Scene() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    bool RunUntilScene(const std::string& name, double limitSeconds) {
        return this->Player().RunUntil([&] { return Scene() == name; }, limitSeconds);
    }

    // Signs the learner in on the sign-in screen, which opens the map of her stage (its
    // introduction counts as seen).
    void SignInToTheMap(const Account& learner) {
        Engine::Store::Preferences::Instance().SetInt(std::string(learner.login) + ".PlayedS1Intro", 1);
        ASSERT_NE(this->Player().LoadScene(Quendle::Container::Scenes::Login), nullptr);
        this->Player().RunFrame();
        ASSERT_TRUE(menuInput_.Type("UsernameField", learner.login));
        ASSERT_TRUE(menuInput_.Type("PasswordField", learner.password));
        ASSERT_TRUE(menuInput_.Click("LoginButton"));
        ASSERT_TRUE(RunUntilScene(Quendle::Container::Scenes::LevelSelect(learner.stage), 30)) << "signed in to " << Scene();
        this->Player().RunFrames(3);
    }
    // On the open map: the level's bubble (its intro counts as seen), to its game menu.
    void OpenGameMenu(const Account& learner, int level) {
        Engine::Store::Preferences::Instance().SetInt(
            Engine::Format("{0}.PlayedS{1}L{2}Intro", learner.login, learner.stage, level), 1);
        ASSERT_TRUE(menuInput_.Click(Engine::Format("LevelBubble{0}", level))) << "level " << level;
        ASSERT_TRUE(RunUntilScene(Quendle::Container::Scenes::GameSelect(learner.stage), 10)) << Scene();
        this->Player().RunFrames(3);
    }
    // Signs the learner in and opens the level's game menu from her map.
    void SignInAndOpenGameMenu(const Account& learner, int level) {
        ASSERT_NO_FATAL_FAILURE(SignInToTheMap(learner));
        ASSERT_NO_FATAL_FAILURE(OpenGameMenu(learner, level));
    }
    // From the open game menu back to the map of the stage.
    void BackToTheMap(int stage) {
        ASSERT_TRUE(menuInput_.Click("BackButton"));
        ASSERT_TRUE(RunUntilScene(Quendle::Container::Scenes::LevelSelect(stage), 10)) << Scene();
        this->Player().RunFrames(3);
    }

    // Presses the game's button on the open menu and follows the loading screen to the game's
    // scene.
    void LaunchGame(const std::string& button, const std::string& gameScene) {
        ASSERT_TRUE(menuInput_.Click(button)) << button;
        ASSERT_TRUE(RunUntilScene("LoadingAssetScene", 2)) << Scene();
        ASSERT_TRUE(RunUntilScene(gameScene, 10)) << Scene();
    }

    // In the reward scene: picks the first sticker on offer and follows the way back to the
    // game menu of the stage, where the stars are drawn.
    void PickAStickerAndReturn(int stage) {
        ASSERT_EQ(Scene(), "RewardScene");
        this->Player().RunFrames(2);
        std::string offered;
        for (const char* reward : {"Reward1", "Reward2", "Reward3"})
            if (auto* o = Engine::GameObject::Find(reward); o && o->GetComponent<Engine::Ui::Button>()->interactable) {
                offered = reward;
                break;
            }
        ASSERT_FALSE(offered.empty()) << "no sticker on offer";
        ASSERT_TRUE(menuInput_.Click(offered));
        ASSERT_TRUE(RunUntilScene(Quendle::Container::Scenes::GameSelect(stage), 10)) << Scene();
        this->Player().RunFrames(3);
    }

    // How many of a game's four marks the menu shows: 0..3 stars, 4 for three stars and the
    // diamond. The marks are named by the game's prefix ("wb", "ss", "swap", "MegaWords",
    // "MegaSentences", "hw").
    static int MarksShown(const std::string& prefix) {
        int shown = 0;
        for (const char* mark : {"Star1", "Star2", "Star3", "Diamond"}) {
            auto* o = Engine::GameObject::Find(prefix + mark);
            auto* group = o ? o->GetComponent<Engine::Ui::CanvasGroup>() : nullptr;
            shown += group && group->alpha == 1 ? 1 : 0;
        }
        return shown;
    }

    // The uploads (POSTs) the back-end answered on a path ("gameScore", "score", "sticker"),
    // once `count` of them have come, or what came within a few seconds.
    std::vector<Quendle::Backend::ReceivedRequest> Answered(const std::string& path, std::size_t count = 0) {
        auto answered = [&] {
            std::vector<Quendle::Backend::ReceivedRequest> done;
            for (const auto& r : backend_.ReceivedOn(path))
                if (r.method == "POST" && r.status == 200) done.push_back(r);
            return done;
        };
        this->Player().RunUntil([&] { return answered().size() >= count; }, count ? 20 : 0);
        return answered();
    }
    std::int64_t IdOf(const Account& account) { return backend_.Data().FindAccount(account.login)->id; }
    // The best score the back-end keeps for the account's game slot (1 Word Builder .. 6
    // Handwriting) on a level of her stage; -1 when it has none.
    int BestOnTheBackEnd(const Account& account, int level, int slot) {
        for (const auto& best : backend_.Data().BestScores(IdOf(account), account.stage))
            if (best.level == level && best.slot == slot) return best.score;
        return -1;
    }

    // The files in the user's folder whose names start with the prefix, in name order.
    std::vector<std::filesystem::path> UserFiles(const Account& account, const std::string& prefix) const {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(this->Data() / account.login, error))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    Quendle::Backend::TestBackend backend_;
    Engine::Ui::InputDriver menuInput_{this->Player()};
};

}  // namespace QuendleTest
