// Sound Manipulation alone on a headless player, as its stand-alone program links it: its stand-alone
// scenes registered (none of the hub's), the content found by the keys the game uses alone, and
// a stand-in for the play scene that records where the menus sent the learner.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/ScoreRules.h"
#include "Submodules/QDL_SM/standalone/Menus.h"
#include "Submodules/QDL_SM/standalone/Scenes.h"
#include "_PROJECT/tests/GameAloneFixture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/MediaBackend.h"
#include "engine/media/VideoPlayer.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace SoundManipulationTests {

using namespace Quendle::SoundManipulation;

class SoundManipulationAlone : public QuendleTest::GameAloneTest {
protected:
    SoundManipulationAlone()
        : GameAloneTest("qdl-sm-alone", "Submodules/QDL_SM/", [] {
              GlobalData::Reset();
              JSONReader::Reset();
          }) {
        Engine::Media::UseHeadless();
        RegisterStandaloneScenes();
        Engine::SceneManager::RegisterScene("Assets/Scenes/SMMainScene", [](Engine::Scene& scene) { scene.CreateObject("Play"); });
    }
    // The stage's level picker at the level.
    void PickLevel(int stage, int level) {
        Open("Scenes/StageSelectorScene");
        for (int i = 1; i < stage; ++i) Press("right");
        Press("stageImage");
        for (int i = 1; i < level; ++i) Press("right");
    }
    bool WaitFor(const std::string& scene) {
        return Player().RunUntil([&] { return Active() == scene; }, 10);
    }
    // The stage-2 sounds of a level in the sample questions document, in order.
    static std::vector<std::string> SoundsOf(int level) {
        JSONReader::SetJsonFileQuestions({"q", QuendleTest::Slurp(QuendleTest::SourceRoot() /
                                                                 "content/Assets/Submodules/QDL_SM/Addressable_Resources/"
                                                                 "JSONFiles/questions_stage2.json")});
        return JSONReader::ReadInSoundsInLevel(2, level);
    }
};

}  // namespace SoundManipulationTests
