// One frame of Sounds and Symbols' play scene with its field full: 33 bubbles floating, the
// physics step, the controller's walk over its bubbles and every bubble's frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "Submodules/QDL_SnS/MainSceneScript.h"
#include "Submodules/QDL_SnS/SoundsAndSymbols.h"
#include "Submodules/QDL_SnS/scenes/SnSScenes.h"
#include "_PROJECT/User.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "_PROJECT/tests/TestFiles.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/media/MediaBackend.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"

using namespace Quendle::SoundsAndSymbols;

namespace {

void FullField(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    // A folder of its own, removed at the end, keeps the run away from real learner data.
    auto data = std::filesystem::temp_directory_path() / "qdl-sns-field-bench";
    Engine::Store::DataFolder::SetCurrent(data);
    // Dropped after the folder is switched, so the preferences written next belong to an instance
    // made with the benchmark's folder current.
    Engine::Store::Preferences::ResetInstance();
    Engine::Store::Preferences::Instance().SetString("CurrentUsername", "amy");
    // Marks the tutorial as played, so the scene goes on to ordinary play.
    Engine::Store::Preferences::Instance().SetInt("SnSTutorialPlayed", 1);
    {
        // The enclosing block ends the player's life before the resets below, while the stores it
        // ran on are still in place.
        Engine::Media::UseHeadless();
        Engine::PlayerConfig config;
        config.contentRoot = QuendleTest::ContentRoot();
        Engine::HeadlessPlayer player(config);
        auto& user = Quendle::Container::User::Instance();
        user.Username = "amy";
        user.Stage = user.ActiveStage = 1;
        user.CurrentLevel = 2;
        Quendle::Container::RegisterHubScenes();
        RegisterScenes();
        player.LoadScene(MainScenePath());
        // The controller is looked up on each call and may be null, because it exists only once
        // the scene has been built.
        auto full = [] {
            auto* main = Engine::FindObjectOfType<MainSceneScript>();
            return main && main->numBubbles >= GlobalData::maxBubbles;
        };
        if (!player.RunUntil(full, 300)) {
            state.SkipWithError("the field did not fill");
            return;
        }
        player.RunFor(2);  // the last bubble has arrived and floats
        // One iteration is one frame; filling the field and letting it settle stay outside the
        // timing.
        for (auto _ : state) player.RunFrame();
        // Read after the loop, so the report shows how many bubbles the field held at the end.
        state.counters["bubbles"] = static_cast<double>(Engine::FindObjectOfType<MainSceneScript>()->numBubbles);
    }
    JSONReader::ResetForTests();
    GlobalData::ResetForTests();
    Engine::Store::DataFolder::ResetCurrent();
    Engine::Store::Preferences::ResetInstance();
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing.
    std::filesystem::remove_all(data, ignored);
}

}  // namespace

BENCHMARK(FullField)->Unit(benchmark::kMicrosecond);
