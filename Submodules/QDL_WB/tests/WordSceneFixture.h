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
#include "_PROJECT/tests/TestSupport.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Files.h"
#include "engine/store/SecretStore.h"

namespace WordBuilderTests {

namespace fs = std::filesystem;

class WordSceneTest : public QuendleTest::LearnerTest {
protected:
    WordSceneTest()
        : LearnerTest({.tempPrefix = "qdl-wb", .backEnd = "http://127.0.0.1:8999", .token = "tok", .resetGame = [] {
                           Quendle::WordBuilder::JSONReader::ResetForTests();
                           Quendle::WordBuilder::GlobalData::ResetForTests();
                       }}) {
        Engine::Log::SetStderrEnabled(false);
        ForgetHubServices();
        AnswerAll("/");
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

    // The game-score uploads that went out, as their form fields and headers ("header " and the name).
    std::vector<std::map<std::string, std::string>> Uploads() const {
        std::vector<std::map<std::string, std::string>> uploads;
        for (const auto& r : PostsTo("/api/learner/gameScore")) {
            auto fields = QuendleTest::FormFields(r);
            for (const auto& h : r.headers) fields["header " + h.name] = h.value;
            uploads.push_back(fields);
        }
        return uploads;
    }
};

}  // namespace WordBuilderTests
