// A Sounds and Symbols level scene with its score keeper, over a signed-in hub user, a private
// data folder, in-memory preferences, the sample content and a scripted back-end transport.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "Submodules/QDL_SnS/SaveScoreScript.h"
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/User.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Files.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

namespace SoundsAndSymbolsTests {

namespace fs = std::filesystem;

inline std::string SourceDir() {
    const char* dir = std::getenv("QUENDLE_SOURCE_DIR");
    return dir ? dir : ".";
}

inline std::string ContentText(const std::string& key) {
    auto text = Engine::Store::Files::Read(SourceDir() + "/content/" + key);
    EXPECT_TRUE(text) << key;
    return text ? *text : std::string();
}

class LevelTest : public ::testing::Test {
protected:
    LevelTest() {
        Engine::Log::SetStderrEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "qdl-sns-XXXXXX").string();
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
        Quendle::SoundsAndSymbols::JSONReader::ResetForTests();
        Quendle::SoundsAndSymbols::GlobalData::ResetForTests();
        http_ = std::make_shared<Engine::Http::FakeTransport>();
        http_->ScriptPrefix("http://127.0.0.1:8999/", Engine::Http::FakeReply::Answer(200, "{}"));
        Engine::Http::SetDefault(http_);
        Network::Settings().overrideBaseUrl = "http://127.0.0.1:8999";
        Engine::PlayerConfig config;
        config.contentRoot = SourceDir() + "/content";
        player_ = std::make_unique<Engine::HeadlessPlayer>(config);
    }
    ~LevelTest() override {
        player_.reset();
        Engine::Http::ResetDefault();
        Quendle::Container::Network::ResetSettings();
        Engine::Store::DataFolder::ResetCurrent();
        Engine::Store::SecretStore::ResetInstance();
        Engine::Store::Preferences::ResetInstance();
        Quendle::SoundsAndSymbols::JSONReader::ResetForTests();
        Quendle::SoundsAndSymbols::GlobalData::ResetForTests();
        std::error_code error;
        fs::remove_all(temp_, error);
    }

    static Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }
    Engine::HeadlessPlayer& Player() { return *player_; }
    Engine::Http::FakeTransport& Http() { return *http_; }
    fs::path Data() const { return temp_ / "data"; }

    // Signs the learner in with empty game-score tables (stage 2: level 1 with its four sounds).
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

    // The level scene as the controller sets it up: context from the user, both documents of
    // the stage read, the score keeper started and the attempt begun.
    Quendle::SoundsAndSymbols::SaveScoreScript& StartLevel() {
        using namespace Quendle::SoundsAndSymbols;
        const auto& user = Quendle::Container::User::Instance();
        GlobalData::SetStage(user.Stage);
        GlobalData::SetLevel(user.CurrentLevel);
        GlobalData::SetSound(user.ChosenSound);
        auto docs = "Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/";
        JSONReader::SetJsonFileQuestions(ContentText(Engine::Format("{0}questions_stage{1}.json", docs, user.Stage)));
        JSONReader::SetJsonFileAnswers(ContentText(Engine::Format("{0}answers_stage{1}.json", docs, user.Stage)));
        EXPECT_TRUE(JSONReader::ReadInJSONQuestions(user.Stage, user.CurrentLevel, GlobalData::Sound()));
        EXPECT_TRUE(JSONReader::ReadInJSONAnswers(user.Stage, user.CurrentLevel));
        auto& saver = Engine::GameObject::Create("SnSMainScene").AddComponent<SaveScoreScript>();
        Player().RunFrame();  // Start
        saver.InitializeScore();
        return saver;
    }

    // Answers each question of the level in document order after `seconds`, with the wrong
    // pops given for it.
    void Play(Quendle::SoundsAndSymbols::SaveScoreScript& saver, double seconds,
              const std::map<int, std::vector<std::string>>& wrongPops = {}) {
        const auto questions = Quendle::SoundsAndSymbols::JSONReader::Questions();
        for (std::size_t i = 0; i < questions.size(); ++i) {
            saver.InitializeQuestion(questions[i]);
            saver.bubblePoppedTimer.Restart();
            if (auto wrong = wrongPops.find(static_cast<int>(i)); wrong != wrongPops.end())
                for (const auto& code : wrong->second) saver.IncorrectBubble(code);
            Player().clock().AdvanceSeconds(seconds);
            saver.bubblePoppedTimer.Stop();
            saver.QuestionAnswered(saver.bubblePoppedTimer.Elapsed());
        }
    }

    // The game-score uploads that went out, as their form fields.
    std::vector<std::map<std::string, std::string>> Uploads() {
        Player().RunFrames(2);
        std::vector<std::map<std::string, std::string>> uploads;
        for (const auto& r : http_->Requests()) {
            if (r.url != "http://127.0.0.1:8999/api/learner/gameScore" || r.method != Engine::Http::Method::Post) continue;
            std::map<std::string, std::string> fields;
            for (const auto& f : r.form) fields[f.name] = f.value;
            uploads.push_back(fields);
        }
        return uploads;
    }

private:
    fs::path temp_;
    std::shared_ptr<Engine::Http::FakeTransport> http_;
    std::unique_ptr<Engine::HeadlessPlayer> player_;
};

}  // namespace SoundsAndSymbolsTests
