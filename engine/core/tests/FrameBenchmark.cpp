// One frame over 10,000 behaviours, and starting and finishing 10,000 routines.
#include <benchmark/benchmark.h>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {
// Does next to nothing in Update, so the measured time is mostly the engine's cost of calling it.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Brief : public Behaviour {
public:
    Routine Once() { co_await NextFrame(); }
};
}  // namespace

static void BM_FrameOver10000Behaviours(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    HeadlessPlayer player;
    for (int i = 0; i < 10000; ++i) GameObject::Create("Obj").AddComponent<Ticker>();
    // Creation and the first frames, which include the Start calls, stay outside the timed loop.
    player.RunFrames(2);
    for (auto _ : state) player.RunFrame();
}
BENCHMARK(BM_FrameOver10000Behaviours)->Unit(benchmark::kMicrosecond);

static void BM_Start10000RoutinesAndFinishThem(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    HeadlessPlayer player;
    auto& b = GameObject::Create("Host").AddComponent<Brief>();
    player.RunFrame();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) b.StartRoutine(b.Once());
        // Two frames take the routines past their single wait to their end, so none pile up from
        // one iteration to the next.
        player.RunFrames(2);
    }
}
BENCHMARK(BM_Start10000RoutinesAndFinishThem)->Unit(benchmark::kMillisecond);
