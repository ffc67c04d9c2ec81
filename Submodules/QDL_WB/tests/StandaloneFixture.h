// Word Builder alone on a headless player, as its stand-alone program links it: its stand-alone
// scenes registered (none of the hub's), the content found by the keys the game uses alone, and
// a stand-in for the word scene that records where the menus sent the learner.
#pragma once
#include <gtest/gtest.h>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/standalone/Menus.h"
#include "Submodules/QDL_WB/standalone/Scenes.h"
#include "Submodules/QDL_WB/tests/ReaderFixture.h"
#include "_PROJECT/tests/GameAloneFixture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Image.h"

namespace WordBuilderTests {

using namespace Quendle::WordBuilder;

class WordBuilderAlone : public QuendleTest::GameAloneTest {
protected:
    WordBuilderAlone()
        : GameAloneTest("qdl-wb-alone", "Submodules/QDL_WB/", [] {
              JSONReader::ResetForTests();
              GlobalData::ResetForTests();
          }) {
        RegisterStandaloneScenes();
        Engine::SceneManager::RegisterScene("Assets/Scenes/Stage1_scene", [](Engine::Scene& scene) { scene.CreateObject("Word"); });
    }

    // The stage's level picker, open at the level.
    void PickLevel(int stage, int level) {
        JSONReader::SetStage(stage);
        TheUser().Stage = TheUser().ActiveStage = stage;
        Open("Scenes/Stage_LevelSelector");
        for (int i = 1; i < level; ++i) Press("right");
    }
    static std::string Flag(int stage, int level, int word, const std::string& sound = "") {
        return stage == 1 ? Engine::Format("amy.WB.{0}.{1}.{2}", stage, level, word)
                          : Engine::Format("amy.WB.{0}.{1}.{2}.{3}", stage, level, sound, word);
    }
    static std::string Index(int stage, int level, const std::string& sound = "") {
        return stage == 2 ? Engine::Format("amy.LastLevel.{0}.{1}.{2}", stage, level, sound)
                          : Engine::Format("amy.LastLevel.{0}.{1}", stage, level);
    }
    // The stage's level as the reader reads it from the sample content.
    static void ReadLevel(int stage, int level) {
        JSONReader::SetStage(stage);
        JSONReader::SetCurLevel(level);
        JSONReader::SetJsonFileWords(QuendleTest::Slurp(QuendleTest::SourceRoot() /
            Engine::Format("content/Assets/Submodules/QDL_WB/Resources_moved/stage{0}.json", stage)));
        ASSERT_TRUE(JSONReader::SelectLevel()) << JSONReader::ReadError();
    }
};

}  // namespace WordBuilderTests
