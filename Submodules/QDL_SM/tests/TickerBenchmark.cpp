// One frame of the play scene with every reel of a four-reel word turning (the sample stage-1
// level 2): each reel is swiped again as soon as its turn ends, so every frame moves all four.
#include <benchmark/benchmark.h>

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/MainSceneScript.h"
#include "Submodules/QDL_SM/SlotScript.h"
#include "Submodules/QDL_SM/TickerScript.h"
#include "Submodules/QDL_SM/scenes/SMScenes.h"
#include "_PROJECT/User.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "_PROJECT/tests/TestFiles.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/media/MediaBackend.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

using namespace Quendle::SoundManipulation;

// The loop times whole player frames while it keeps every reel moving, and a counter reports how
// many reels really turned, so a run that stalled shows up in the result.
static void BM_FrameWithEveryReelOfAFourReelWordTurning(benchmark::State& state) {
    Engine::Log::SetStderrEnabled(false);
    QuendleTest::TempFolder temp("quendle-sm-bench");
    // The data folder, secrets and preferences are pointed at the temporary folder before the
    // player exists, so the made-up user below is not mixed with data kept from real play.
    Engine::Store::DataFolder::SetCurrent(temp.Path() / "data");
    Engine::Store::SecretStore::SetInstanceFolder(temp.Path() / "secrets");
    Engine::Store::Preferences::ResetInstance();
    GlobalData::Reset();
    JSONReader::Reset();
    {
        // The player lives in this inner block so that it is destroyed before the stores and
        // module state it uses are reset at the end.
        Engine::PlayerConfig config;
        config.contentRoot = QuendleTest::ContentRoot();
        Engine::HeadlessPlayer player(config);
        Engine::Media::UseHeadless();
        Quendle::Container::RegisterHubScenes();
        RegisterScenes();
        auto& preferences = Engine::Store::Preferences::Instance();
        preferences.SetString("CurrentUsername", "amy");
        preferences.SetInt("SMTutorialPlayed", 1);
        auto& user = Quendle::Container::User::Instance();
        user.Username = "amy";
        user.Stage = user.ActiveStage = 1;
        user.CurrentLevel = 2;

        player.LoadScene(kMainScenePath);
        // The ticker is looked up anew on each call, so the list is simply empty until the scene
        // has built it; inactive slots are left out, which makes the size the number of reels in
        // use.
        auto reels = [] {
            std::vector<SlotScript*> slots;
            if (auto* ticker = Engine::FindObjectOfType<TickerScript>())
                for (auto& slot : ticker->slots)
                    if (auto* s = slot.Get(); s && s->active) slots.push_back(s);
            return slots;
        };
        if (!player.RunUntil([&] { return reels().size() == 4; }, 30)) {
            state.SkipWithError("the four-reel level did not start (set QUENDLE_SOURCE_DIR)");
            return;
        }
        // The reels are collected once, before timing starts, to keep the search out of the
        // measured frames. The raw pointers hold only while this scene stays loaded.
        const auto slots = reels();
        Engine::PointerEventData swipe;
        swipe.pressPosition = {0, 0};
        swipe.position = {0, 100};
        std::int64_t turning = 0;
        for (auto _ : state) {
            // Swiping happens inside the timed loop, so its cost counts too. A reel that is still
            // spinning or has not finished its rotation is left alone.
            for (auto* slot : slots)
                if (!slot->spin && slot->rotated) slot->OnBeginDrag(swipe);
            player.RunFrame();
            for (auto* slot : slots) turning += slot->IsTurning();
        }
        // kAvgIterations divides the sum by the number of frames: 1000 frames with all four
        // turning add up to 4000 and report 4, and a lower figure means some frames had a resting
        // reel.
        state.counters["reels turning per frame"] =
            benchmark::Counter(static_cast<double>(turning), benchmark::Counter::kAvgIterations);
    }
    GlobalData::Reset();
    JSONReader::Reset();
    Engine::Store::Preferences::ResetInstance();
    Engine::Store::SecretStore::ResetInstance();
    Engine::Store::DataFolder::ResetCurrent();
}
BENCHMARK(BM_FrameWithEveryReelOfAFourReelWordTurning)->Unit(benchmark::kMicrosecond);
