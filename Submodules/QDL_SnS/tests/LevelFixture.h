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
#include "_PROJECT/tests/TestSupport.h"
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

inline std::string SourceDir() { return QuendleTest::SourceRoot().string(); }

inline std::string ContentText(const std::string& key) {
    auto text = Engine::Store::Files::Read(SourceDir() + "/content/" + key);
    EXPECT_TRUE(text) << key;
    return text ? *text : std::string();
}

class LevelTest : public QuendleTest::LearnerTest {
protected:
    LevelTest()
        : LearnerTest({.tempPrefix = "qdl-sns", .backEnd = "http://127.0.0.1:8999", .token = "tok", .resetGame = [] {
                           Quendle::SoundsAndSymbols::JSONReader::ResetForTests();
                           Quendle::SoundsAndSymbols::GlobalData::ResetForTests();
                       }}) {
        Engine::Log::SetStderrEnabled(false);
        ForgetHubServices();
        AnswerAll("/");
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
        for (const auto& r : PostsTo("/api/learner/gameScore")) uploads.push_back(QuendleTest::FormFields(r));
        return uploads;
    }
};

}  // namespace SoundsAndSymbolsTests
