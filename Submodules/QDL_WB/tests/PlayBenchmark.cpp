// One frame of the word scene in the middle of a word: the clap bars laid out, the activity
// waiting for the learner, a celebration playing over it.
#include <benchmark/benchmark.h>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "_PROJECT/User.h"
#include "_PROJECT/tests/TestFiles.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"

namespace {

void FrameMidWord(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    QuendleTest::TempFolder temp("qdl-wb-bench");
    Engine::Store::DataFolder::SetCurrent(temp.Path() / "data");
    Engine::Store::Preferences::ResetInstance();
    Engine::Store::Preferences::Instance().SetString("CurrentUsername", "amy");
    {
        Engine::HeadlessPlayer player({.contentRoot = QuendleTest::ContentRoot()});
        Engine::Media::UseHeadless();
        Quendle::WordBuilder::RegisterScenes();
        auto& user = Quendle::Container::User::Instance();
        user.Username = "amy";
        user.Stage = user.ActiveStage = 1;
        user.CurrentLevel = 1;
        player.LoadScene("Stage1_scene");
        bool ready = player.RunUntil([] {
            auto* driver = Engine::FindObjectOfType<Quendle::WordBuilder::WordImageScript>();
            return driver && driver->ready && Engine::GameObject::Find("ClapBar_1") && Engine::GameObject::Find("SoundOptions(Clone)");
        }, 10);
        if (!ready) state.SkipWithError("the word scene did not set up (set QUENDLE_SOURCE_DIR)");
        Engine::Instantiate("Stage1_Explosion_1", Engine::Vector3{25, -4, 2}, 0);
        player.RunFrame();
        for (auto _ : state) player.RunFrame();
    }
    Quendle::WordBuilder::JSONReader::ResetForTests();
    Quendle::WordBuilder::GlobalData::ResetForTests();
    Quendle::Container::User::ResetInstance();
    Engine::Store::Preferences::ResetInstance();
    Engine::Store::DataFolder::ResetCurrent();
}

}  // namespace

BENCHMARK(FrameMidWord)->Unit(benchmark::kMicrosecond);
