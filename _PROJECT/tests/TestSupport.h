// Base fixtures of the hub's and the games' tests. StoreTest: a private temporary data folder
// and secret store, empty in-memory preferences and a headless player on virtual time over the
// repository's content. LearnerTest adds the learner "amy" as the current user, the hub's
// back-end client on a scripted transport, her sign-in and the reset of a game's own state.
// Each fixture scripts the back-end's answers it needs.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/User.h"
#include "_PROJECT/tests/TestFiles.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

namespace QuendleTest {

// The value of a form field of a request; empty when it has none.
inline std::string Field(const Engine::Http::Request& request, const std::string& name) {
    for (const auto& field : request.form)
        if (field.name == name) return field.value;
    return {};
}

// A request's form fields by name.
inline std::map<std::string, std::string> FormFields(const Engine::Http::Request& request) {
    std::map<std::string, std::string> fields;
    for (const auto& field : request.form) fields[field.name] = field.value;
    return fields;
}

// Forgets the hub's services (each is made anew on first use) and restarts the save store's ids.
inline void ForgetHubServices() {
    using namespace Quendle::Container;
    User::ResetInstance();
    FileManager::ResetInstance();
    GlobalData::ResetInstance();
    Network::ResetInstance();
    FileManager::ResetIds();
}

class StoreTest : public ::testing::Test {
protected:
    // The temporary folder's name starts with the prefix; frames last frameSeconds of virtual time.
    explicit StoreTest(std::string_view tempPrefix, double frameSeconds = Engine::PlayerConfig{}.frameSeconds)
        : temp_(tempPrefix), frameSeconds_(frameSeconds) {
        Engine::Store::DataFolder::SetCurrent(temp_.Path() / "data");
        Engine::Store::SecretStore::SetInstanceFolder(temp_.Path() / "secrets");
        Engine::Store::Preferences::ResetInstance();
        Restart();
    }
    ~StoreTest() override {
        ClosePlayer();
        Engine::Store::DataFolder::ResetCurrent();
        Engine::Store::SecretStore::ResetInstance();
        Engine::Store::Preferences::ResetInstance();
    }

public:
    // A new player, as after a restart of the program; files, secrets and preferences stay.
    void Restart() {
        player_.reset();
        Engine::PlayerConfig config;
        config.frameSeconds = frameSeconds_;
        config.contentRoot = ContentRoot();
        player_ = std::make_unique<Engine::HeadlessPlayer>(config);
    }
    // Tears the player and its objects down now: a fixture whose own state those objects may
    // still use as they go calls this before it resets that state.
    void ClosePlayer() { player_.reset(); }

    fs::path Data() const { return temp_.Path() / "data"; }
    const fs::path& Temp() const { return temp_.Path(); }
    Engine::HeadlessPlayer& Player() { return *player_; }
    static Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }
    static Quendle::Container::User& TheUser() { return Quendle::Container::User::Instance(); }

private:
    TempFolder temp_;
    double frameSeconds_;
    std::unique_ptr<Engine::HeadlessPlayer> player_;
};

struct LearnerSetup {
    std::string_view tempPrefix;  // the start of the temporary folder's name
    std::string backEnd;          // the back-end's base address, as the client is told it
    std::string token;            // the token the learner signs in with
    double frameSeconds = Engine::PlayerConfig{}.frameSeconds;
    // Resets the game's own static state: when the fixture is set up and again when it goes,
    // after the player.
    std::function<void()> resetGame;
};

class LearnerTest : public StoreTest {
protected:
    explicit LearnerTest(LearnerSetup setup)
        : StoreTest(setup.tempPrefix, setup.frameSeconds),
          backEnd_(std::move(setup.backEnd)),
          token_(std::move(setup.token)),
          resetGame_(std::move(setup.resetGame)) {
        Prefs().SetString("CurrentUsername", "amy");
        // Unscripted addresses get no answer; each fixture scripts the routes it needs.
        Engine::Http::SetDefault(http_);
        Quendle::Container::Network::Settings().overrideBaseUrl = backEnd_;
        if (resetGame_) resetGame_();
    }
    ~LearnerTest() override {
        ClosePlayer();
        if (resetGame_) resetGame_();
        Engine::Http::ResetDefault();
        Quendle::Container::Network::ResetSettings();
    }

    static void ForgetHubServices() { QuendleTest::ForgetHubServices(); }

    // Answers 200 with an empty object to every request to the back-end whose path starts with
    // `path`; with a method, to requests of that method only.
    void AnswerAll(std::string_view path, std::optional<Engine::Http::Method> method = std::nullopt) {
        auto prefix = backEnd_ + std::string(path);
        auto reply = Engine::Http::FakeReply::Answer(200, "{}");
        if (method)
            http_->ScriptPrefix(*method, std::move(prefix), std::move(reply));
        else
            http_->ScriptPrefix(std::move(prefix), std::move(reply));
    }

public:
    // Signs "amy" in: her own stage, the one played, the level and the chosen sound, with empty
    // game-score tables of 11 levels (stage 2: level 1 with its four sounds).
    Quendle::Container::User& SignIn(int stage, int activeStage, int level, std::string sound = "") {
        namespace Hub = Quendle::Container;
        auto& user = TheUser();
        user.Username = "amy";
        user.Stage = stage;
        user.ActiveStage = activeStage;
        user.CurrentLevel = level;
        user.ChosenSound = std::move(sound);
        user.SetToken(token_);
        user.GameScoreData = std::make_shared<Hub::JsonObjects::GameScoreData>();
        for (int l = 1; l <= 11; ++l) user.GameScoreData->levels.push_back({l});
        user.Stage2GameScoreData = std::make_shared<Hub::JsonObjects::Stage2GameScore>();
        Hub::Stage2Level first{1, {}};
        for (const char* s : {"sh", "ch", "th", "ng"}) first.sounds.push_back({s});
        user.Stage2GameScoreData->levels.push_back(first);
        Hub::GlobalData::Instance();
        return user;
    }

    Engine::Http::FakeTransport& Http() { return *http_; }
    // The requests that reached the transport, in order.
    const std::vector<Engine::Http::Request>& Sent() const { return http_->Requests(); }
    // The POSTs sent to the back-end's `path`, in order.
    std::vector<Engine::Http::Request> PostsTo(std::string_view path) const {
        std::vector<Engine::Http::Request> posts;
        const std::string url = backEnd_ + std::string(path);
        for (const auto& request : http_->Requests())
            if (request.url == url && request.method == Engine::Http::Method::Post) posts.push_back(request);
        return posts;
    }

private:
    std::string backEnd_;
    std::string token_;
    std::function<void()> resetGame_;
    std::shared_ptr<Engine::Http::FakeTransport> http_ = std::make_shared<Engine::Http::FakeTransport>();
};

}  // namespace QuendleTest
