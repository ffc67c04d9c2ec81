// A clean play context for the score keeper's tests: a private data folder and secret store,
// empty preferences, a headless player on virtual time (10 ms frames), the signed-in learner
// "amy" on her own stage, the back-end client on a scripted transport, the game's static
// state reset, and a document of the sample content.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Submodules/QDL_MM/GlobalData.h"
#include "Submodules/QDL_MM/JSONReader.h"
#include "Submodules/QDL_MM/Scoring.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/User.h"
#include "_PROJECT/tests/TestSupport.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/store/Preferences.h"

namespace MmTest {

namespace fs = std::filesystem;
using namespace Quendle::MegaMatch;
namespace Hub = Quendle::Container;
using QuendleTest::Field;
using QuendleTest::Slurp;
using QuendleTest::SourceRoot;
using QuendleTest::Spit;

class Play : public QuendleTest::LearnerTest {
protected:
    Play()
        : LearnerTest({.tempPrefix = "quendle-mm", .backEnd = "http://127.0.0.1:9", .token = "amy-token",
                       .frameSeconds = 0.01, .resetGame = [] { GlobalData::Reset(); JSONReader::Reset(); }}) {
        // The back-end client sends through a scripted transport that answers every upload.
        AnswerAll("/api/learner/", Engine::Http::Method::Post);
        SignIn(1, 1, 1);
        Hub::GlobalData::Instance().SetAllSounds();  // the stage-2 sound lists, as in the running hub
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
        Player().RunFrame();
        return keeper;
    }

    // A question shown and answered right after `seconds`, after `mistakes` wrong answers, as
    // the answer buttons and the next-question step do it. Returns whether it was counted.
    bool Answer(Scoring& keeper, double seconds, int mistakes, bool last) {
        keeper.QuestionShown();
        Player().RunFor(seconds);
        keeper.mistakesMade = mistakes;
        if (!keeper.NewQuestionAttempt(GlobalData::Question(), keeper.mistakesMade)) return false;
        GlobalData::SetQuestion(GlobalData::Question() + 1);
        keeper.SaveIntoJson(last);
        if (last) GlobalData::SetQuestion(1);
        return true;
    }
};

}  // namespace MmTest
