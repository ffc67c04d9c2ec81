// Sounds and Symbols alone, as its stand-alone program links it, on a headless player: the
// game's play and stand-alone scenes registered (none of the hub's), the content found by the
// keys the game uses alone as the program finds it, the headless media and a pointer driver.
#pragma once
#include <string>
#include <vector>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "Submodules/QDL_SnS/JsonDocuments.h"
#include "Submodules/QDL_SnS/SoundsAndSymbols.h"
#include "Submodules/QDL_SnS/standalone/Scenes.h"
#include "Submodules/QDL_SnS/tests/LevelFixture.h"
#include "_PROJECT/GameLinks.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaBackend.h"
#include "engine/ui/InputDriver.h"

namespace SoundsAndSymbolsTests {

class Standalone : public QuendleTest::LearnerTest {
protected:
    Standalone()
        : LearnerTest({.tempPrefix = "qdl-sns-alone", .backEnd = "http://127.0.0.1:8999", .token = "", .resetGame = [] {
                           Quendle::SoundsAndSymbols::JSONReader::ResetForTests();
                           Quendle::SoundsAndSymbols::GlobalData::ResetForTests();
                       }}),
          input_(Player()) {
        Engine::Log::SetStderrEnabled(false);
        Engine::Media::UseHeadless();
        ForgetHubServices();
        Engine::Assets::Store::Instance().AddKeyFallback("Assets/", "Assets/Submodules/QDL_SnS/");
        Quendle::SoundsAndSymbols::RegisterScenes();
        Quendle::SoundsAndSymbols::RegisterStandaloneScenes();
        Prefs().SetInt("SnSTutorialPlayed", 1);
    }
    ~Standalone() override { Quendle::Container::GameLinks::Reset(); }

    static std::string Active() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(Player().LoadScene(scene)) << scene;
        Player().RunFrames(3);
    }
    // A press as a child makes it; false when nothing took it.
    bool Press(const std::string& name) {
        bool hit = input_.Click(name);
        Player().RunFrames(2);
        return hit;
    }
    bool Shown(const std::string& name) const { return input_.IsShown(name); }
    std::string Shows(const std::string& name) const { return input_.Text(name); }

    // The sound types of a stage's level in its questions document, in document order.
    static std::vector<std::string> SoundsOf(int stage, int level) {
        auto doc = Engine::Json::FromJson<Quendle::SoundsAndSymbols::JsonStageQuestions>(ContentText(
            Engine::Format("Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/questions_stage{0}.json", stage)));
        std::vector<std::string> sounds;
        if (doc)
            for (const auto& entry : doc->levels)
                if (entry.level == level) sounds.push_back(entry.sound_type);
        return sounds;
    }

    Engine::Ui::InputDriver input_;
};

}  // namespace SoundsAndSymbolsTests
