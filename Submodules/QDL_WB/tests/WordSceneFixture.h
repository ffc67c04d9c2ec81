// A word scene with the score keeper and the saver, over a signed-in hub user, a private data
// folder, in-memory preferences, the sample content and a scripted back-end transport.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/SaveScoreScript.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/tests/ReaderFixture.h"
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/User.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Files.h"
#include "engine/store/SecretStore.h"

namespace WordBuilderTests {

namespace fs = std::filesystem;

class WordSceneTest : public ::testing::Test {
protected:
    WordSceneTest() {
        Engine::Log::SetStderrEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "qdl-wb-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        temp_ = pattern;
        Engine::Store::DataFolder::SetCurrent(temp_ / "data");
        Engine::Store::SecretStore::SetInstanceFolder(temp_ / "secrets");
        Engine::Store::Preferences::ResetInstance();
        Prefs().SetString("CurrentUsername", "amy");
        using namespace Quendle::Container;
        User::ResetInstance();
        FileManager::ResetInstance();
        GlobalData::ResetInstance();
        Network::ResetInstance();
        FileManager::ResetIds();
        Quendle::WordBuilder::JSONReader::ResetForTests();
        Quendle::WordBuilder::GlobalData::ResetForTests();
        http_ = std::make_shared<Engine::Http::FakeTransport>();
        http_->ScriptPrefix("http://127.0.0.1:8999/", Engine::Http::FakeReply::Answer(200, "{}"));
        Engine::Http::SetDefault(http_);
        Network::Settings().overrideBaseUrl = "http://127.0.0.1:8999";
        Engine::PlayerConfig config;
        config.contentRoot = SourceDir() + "/content";
        player_ = std::make_unique<Engine::HeadlessPlayer>(config);
    }
    ~WordSceneTest() override {
        player_.reset();
        Engine::Http::ResetDefault();
        Quendle::Container::Network::ResetSettings();
        Engine::Store::DataFolder::ResetCurrent();
        Engine::Store::SecretStore::ResetInstance();
        Engine::Store::Preferences::ResetInstance();
        Quendle::WordBuilder::JSONReader::ResetForTests();
        Quendle::WordBuilder::GlobalData::ResetForTests();
        std::error_code error;
        fs::remove_all(temp_, error);
    }

    static Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }
    Engine::HeadlessPlayer& Player() { return *player_; }
    Engine::Http::FakeTransport& Http() { return *http_; }
    fs::path Data() const { return temp_ / "data"; }

    // Signs the learner in: his own stage, the one played, the level and the chosen sound,
    // with empty game-score tables of 11 levels (stage 2: level 1 with its four sounds).
    Quendle::Container::User& SignIn(int stage, int activeStage, int level, std::string sound = "") {
        auto& user = Quendle::Container::User::Instance();
        user.Username = "amy";
        user.Stage = stage;
        user.ActiveStage = activeStage;
        user.CurrentLevel = level;
        user.ChosenSound = std::move(sound);
        user.SetToken("tok");
        user.GameScoreData = std::make_shared<Quendle::Container::JsonObjects::GameScoreData>();
        for (int l = 1; l <= 11; ++l) user.GameScoreData->levels.push_back({l});
        user.Stage2GameScoreData = std::make_shared<Quendle::Container::JsonObjects::Stage2GameScore>();
        Quendle::Container::Stage2Level first{1, {}};
        for (const char* s : {"sh", "ch", "th", "ng"}) first.sounds.push_back({s});
        user.Stage2GameScoreData->levels.push_back(first);
        Quendle::Container::GlobalData::Instance();
        return user;
    }

    // A fresh word scene for the word at index (the scene is loaded anew for every word).
    Quendle::WordBuilder::ScoringScript& StartWord(int index) {
        auto& user = Quendle::Container::User::Instance();
        Prefs().SetInt(Quendle::WordBuilder::JSONReader::CurrentWordKey("amy", user.Stage, user.CurrentLevel,
                                                                        user.ChosenSound),
                       index);
        if (auto* old = Engine::GameObject::Find("WordScene")) Engine::DestroyImmediate(old);
        auto& scene = Engine::GameObject::Create("WordScene");
        auto& scoring = scene.AddComponent<Quendle::WordBuilder::ScoringScript>();
        scene.AddComponent<Quendle::WordBuilder::SaveScoreScript>();
        Engine::LogCapture log;
        EXPECT_TRUE(Player().RunUntil([&] { return scoring.IsReady(); }, 5)) << log.Dump();
        return scoring;
    }

    // The word finish: saves the word and waits until the saver is done.
    void Finish(Quendle::WordBuilder::ScoringScript& scoring, bool finalWord) {
        auto save = scoring.StartRoutine(scoring.SaveScores(finalWord));
        ASSERT_TRUE(Player().RunUntil([&] { return !save.IsRunning(); }, 5));
        Player().RunFrames(2);  // the upload's request goes out
    }

    // The user's score files, by name.
    std::vector<std::string> ScoreFiles() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Data() / "amy", error))
            if (entry.path().filename().string().rfind("WordBuildingScore_", 0) == 0)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    Quendle::WordBuilder::LevelScore ReadScore(const std::string& name) const {
        auto text = Engine::Store::Files::Read(Data() / "amy" / name);
        EXPECT_TRUE(text) << name;
        auto record = Engine::Json::FromJson<Quendle::WordBuilder::LevelScore>(text ? *text : "");
        EXPECT_TRUE(record) << name;
        return record ? *record : Quendle::WordBuilder::LevelScore{};
    }

    static std::vector<std::string> WordsOf(const Quendle::WordBuilder::LevelScore& record) {
        std::vector<std::string> words;
        for (const auto& w : record.words) words.push_back(w.word);
        return words;
    }

    // The game-score uploads that went out, as their form fields.
    std::vector<std::map<std::string, std::string>> Uploads() const {
        std::vector<std::map<std::string, std::string>> uploads;
        for (const auto& r : http_->Requests()) {
            if (r.url != "http://127.0.0.1:8999/api/learner/gameScore" || r.method != Engine::Http::Method::Post) continue;
            std::map<std::string, std::string> fields;
            for (const auto& f : r.form) fields[f.name] = f.value;
            for (const auto& h : r.headers) fields["header " + h.name] = h.value;
            uploads.push_back(fields);
        }
        return uploads;
    }

private:
    fs::path temp_;
    std::shared_ptr<Engine::Http::FakeTransport> http_;
    std::unique_ptr<Engine::HeadlessPlayer> player_;
};

}  // namespace WordBuilderTests
