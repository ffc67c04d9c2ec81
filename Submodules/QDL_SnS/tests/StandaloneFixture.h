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
#include "_PROJECT/tests/GameAloneFixture.h"
#include "_PROJECT/GameLinks.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaBackend.h"

namespace SoundsAndSymbolsTests {

class SoundsAndSymbolsAlone : public QuendleTest::GameAloneTest {
protected:
    SoundsAndSymbolsAlone()
        : GameAloneTest("qdl-sns-alone", "Submodules/QDL_SnS/", [] {
              Quendle::SoundsAndSymbols::JSONReader::ResetForTests();
              Quendle::SoundsAndSymbols::GlobalData::ResetForTests();
          }) {
        Engine::Media::UseHeadless();
        Quendle::SoundsAndSymbols::RegisterScenes();
        Quendle::SoundsAndSymbols::RegisterStandaloneScenes();
        Prefs().SetInt("SnSTutorialPlayed", 1);
    }
    ~SoundsAndSymbolsAlone() override { Quendle::Container::GameLinks::Reset(); }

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
};

}  // namespace SoundsAndSymbolsTests
