// A clean play context for the score keeper's tests: a private data folder and secret store,
// empty preferences, a headless player on virtual time (10 ms frames), the signed-in learner
// "amy" on her own stage, the back-end client on a scripted transport, the game's static
// state reset, and a document of the sample content.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Submodules/QDL_MM/GlobalData.h"
#include "Submodules/QDL_MM/JSONReader.h"
#include "Submodules/QDL_MM/Scoring.h"
#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/User.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

namespace MmTest {

namespace fs = std::filesystem;
using namespace Quendle::MegaMatch;
namespace Hub = Quendle::Container;

inline fs::path SourceRoot() {
    const char* source = std::getenv("QUENDLE_SOURCE_DIR");
    return fs::path(source && *source ? source : ".");
}

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The value of a form field of a request; empty when it has none.
inline std::string Field(const Engine::Http::Request& request, const std::string& name) {
    for (const auto& field : request.form)
        if (field.name == name) return field.value;
    return {};
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quendle-mm-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

class Play : public ::testing::Test {
protected:
    Play() {
        Engine::Store::DataFolder::SetCurrent(temp_.Path() / "data");
        Engine::Store::SecretStore::SetInstanceFolder(temp_.Path() / "secrets");
        Engine::Store::Preferences::ResetInstance();
        Engine::PlayerConfig config;
        config.frameSeconds = 0.01;
        config.contentRoot = (SourceRoot() / "content").string();
        player_ = std::make_unique<Engine::HeadlessPlayer>(config);
        GlobalData::Reset();
        JSONReader::Reset();
        // The back-end client sends through a scripted transport that answers every upload.
        Engine::Http::SetDefault(fake_);
        Hub::Network::Settings().overrideBaseUrl = "http://127.0.0.1:9";
        fake_->ScriptPrefix(Engine::Http::Method::Post, "http://127.0.0.1:9/api/learner/",
                            Engine::Http::FakeReply::Answer(200, "{}"));

        auto& user = Hub::User::Instance();
        user.Username = "amy";
        user.SetToken("amy-token");
        user.Stage = user.ActiveStage = 1;
        user.CurrentLevel = 1;
        user.GameScoreData = std::make_shared<Hub::JsonObjects::GameScoreData>();
        for (int level = 1; level <= 11; ++level) user.GameScoreData->levels.push_back({level, std::vector<int>(6, 0)});
        user.Stage2GameScoreData = std::make_shared<Hub::JsonObjects::Stage2GameScore>();
        Hub::Stage2Level first{1, {}};
        for (const char* sound : {"sh", "ch", "th", "ng"}) first.sounds.push_back({sound, std::vector<int>(6, 0)});
        user.Stage2GameScoreData->levels.push_back(first);
        Hub::GlobalData::Instance().SetAllSounds();  // the stage-2 sound lists, as in the running hub
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", "amy");
    }
    ~Play() override {
        player_.reset();
        Engine::Http::ResetDefault();
        Hub::Network::ResetSettings();
        GlobalData::Reset();
        JSONReader::Reset();
        Engine::Store::DataFolder::ResetCurrent();
        Engine::Store::SecretStore::ResetInstance();
        Engine::Store::Preferences::ResetInstance();
    }

public:
    // Reads a sample document and sets the learner's level as the hub's menus do.
    void LoadLevel(int stage, int activity, int level, std::string sound = "") {
        std::string key = "Assets/Submodules/QDL_MM/JSONFiles/stage" + std::to_string(stage) + "_act" +
                          std::to_string(activity) + ".json";
        JSONReader::SetJsonFile({key, Slurp(SourceRoot() / "content" / key)});
        ASSERT_TRUE(JSONReader::ReadInJSON());
        auto& user = Hub::User::Instance();
        user.Stage = stage;
        user.CurrentLevel = level;
        user.ChosenSound = sound;
        Engine::Store::Preferences::Instance().SetInt("MegaMatchActivity", activity);
        GlobalData::SetStage(stage);
        GlobalData::SetLevel(level);
        GlobalData::SetSound(sound);
        GlobalData::SetActivity(activity);
    }

    // The scene's score keeper, as the scene start leaves it (Reset(false)).
    Scoring& NewScoreKeeper() {
        auto& object = Engine::GameObject::Create("Scoring");
        auto& keeper = object.AddComponent<Scoring>();
        keeper.Reset(false);
        player_->RunFrame();
        return keeper;
    }

    // A question shown and answered right after `seconds`, after `mistakes` wrong answers, as
    // the answer buttons and the next-question step do it. Returns whether it was counted.
    bool Answer(Scoring& keeper, double seconds, int mistakes, bool last) {
        keeper.QuestionShown();
        player_->RunFor(seconds);
        keeper.mistakesMade = mistakes;
        if (!keeper.NewQuestionAttempt(GlobalData::Question(), keeper.mistakesMade)) return false;
        GlobalData::SetQuestion(GlobalData::Question() + 1);
        keeper.SaveIntoJson(last);
        if (last) GlobalData::SetQuestion(1);
        return true;
    }

    // The requests that reached the back-end's address, in order.
    const std::vector<Engine::Http::Request>& Sent() const { return fake_->Requests(); }

    fs::path Data() const { return temp_.Path() / "data"; }
    Engine::HeadlessPlayer& Player() { return *player_; }
    Hub::User& TheUser() { return Hub::User::Instance(); }

private:
    TempFolder temp_;
    std::shared_ptr<Engine::Http::FakeTransport> fake_ = std::make_shared<Engine::Http::FakeTransport>();
    std::unique_ptr<Engine::HeadlessPlayer> player_;
};

}  // namespace MmTest
