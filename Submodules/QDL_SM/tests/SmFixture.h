// A clean play context for the score keeper's tests: a private data folder and secret store,
// empty preferences, a headless player on virtual time (10 ms frames), the signed-in learner
// "amy" on her own stage, the game's static state reset, and a level of the sample content.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/SaveScoreScript.h"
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

namespace SmTest {

namespace fs = std::filesystem;
using namespace Quendle::SoundManipulation;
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
        std::string pattern = (fs::temp_directory_path() / "quendle-sm-XXXXXX").string();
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
    // Reads a sample level into the reader and sets the module's context as the scene start does.
    void LoadLevel(int stage, int level, std::string sound, int question) {
        auto document = [](const char* kind, int s) {
            std::string key = "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles/" + std::string(kind) +
                              "_stage" + std::to_string(s) + ".json";
            return Engine::Assets::TextAsset{key, Slurp(SourceRoot() / "content" / key)};
        };
        JSONReader::SetJsonFileSounds(document("sounds", stage));
        JSONReader::SetJsonFileQuestions(document("questions", stage));
        ASSERT_TRUE(JSONReader::ReadInJSONSounds(stage, level));
        ASSERT_TRUE(JSONReader::ReadInJSONQuestions(stage, level,
                                                    stage == 2 ? std::optional<std::string>(sound) : std::nullopt));
        for (int k = 1; k <= stage; ++k) {
            JSONReader::SetJsonFileWords(document("words", k));
            ASSERT_TRUE(JSONReader::ReadInJSONWords(k));
        }
        GlobalData::SetStage(stage);
        GlobalData::SetLevel(level);
        GlobalData::SetSound(std::move(sound));
        GlobalData::SetQuestion(question);
    }

    // A score keeper in the scene, started.
    SaveScoreScript& NewScoreKeeper() {
        auto& object = Engine::GameObject::Create("ScoreKeeper");
        auto& keeper = object.AddComponent<SaveScoreScript>();
        player_->RunFrame();
        return keeper;
    }

    // One turn answered after `seconds`, with whatever mistakes `mistakes` records.
    template <typename Mistakes>
    void PlayTurn(SaveScoreScript& keeper, int turn, double seconds, Mistakes mistakes, bool last = false) {
        keeper.InitializeQuestion(turn, static_cast<int>(JSONReader::SoundCodes().size()));
        keeper.StartTimer();
        player_->RunFor(seconds);
        mistakes(keeper, JSONReader::Questions()[static_cast<std::size_t>(turn) + 1]);
        keeper.QuestionAnswered();
        keeper.SaveIntoJson(last);
    }
    void PlayTurn(SaveScoreScript& keeper, int turn, double seconds, bool last = false) {
        PlayTurn(keeper, turn, seconds, [](SaveScoreScript&, const JsonQuestion&) {}, last);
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

}  // namespace SmTest
