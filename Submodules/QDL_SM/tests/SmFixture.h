// A clean play context for the score keeper's tests: a private data folder and secret store,
// empty preferences, a headless player on virtual time (10 ms frames), the signed-in learner
// "amy" on her own stage, the game's static state reset, and a level of the sample content.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/SaveScoreScript.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/User.h"
#include "_PROJECT/tests/TestSupport.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/store/Preferences.h"

namespace SmTest {

namespace fs = std::filesystem;
using namespace Quendle::SoundManipulation;
namespace Hub = Quendle::Container;
using QuendleTest::Field;
using QuendleTest::Slurp;
using QuendleTest::Spit;
using QuendleTest::SourceRoot;

class Play : public QuendleTest::LearnerTest {
protected:
    Play()
        : LearnerTest({.tempPrefix = "quendle-sm", .backEnd = "http://127.0.0.1:9", .token = "amy-token",
                       .frameSeconds = 0.01, .resetGame = [] { GlobalData::Reset(); JSONReader::Reset(); }}) {
        // The back-end client sends through a scripted transport that answers every upload.
        AnswerAll("/api/learner/", Engine::Http::Method::Post);
        SignIn(1, 1, 1);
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
        Player().RunFrame();
        return keeper;
    }

    // One turn answered after `seconds`, with whatever mistakes `mistakes` records.
    template <typename Mistakes>
    void PlayTurn(SaveScoreScript& keeper, int turn, double seconds, Mistakes mistakes, bool last = false) {
        keeper.InitializeQuestion(turn, static_cast<int>(JSONReader::SoundCodes().size()));
        keeper.StartTimer();
        Player().RunFor(seconds);
        mistakes(keeper, JSONReader::Questions()[static_cast<std::size_t>(turn) + 1]);
        keeper.QuestionAnswered();
        keeper.SaveIntoJson(last);
    }
    void PlayTurn(SaveScoreScript& keeper, int turn, double seconds, bool last = false) {
        PlayTurn(keeper, turn, seconds, [](SaveScoreScript&, const JsonQuestion&) {}, last);
    }
};

}  // namespace SmTest
