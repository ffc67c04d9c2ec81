// Frame time of a scene running 1,000 state machines of 5 states each, all stepping every
// frame: once with states that wait (a trigger nobody pulls), once with states that move on
// after a short timer, so state changes (end and begin steps, activation) are in the measure.
#include <benchmark/benchmark.h>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Text.h"
#include "framework/state_machine/conditions/TimedCondition.h"
#include "framework/state_machine/conditions/TriggeredCondition.h"
#include "framework/state_machine/tests/MachineKit.h"

namespace {

using namespace MachineKit;
namespace C = TarnwickCore::StateMachine::Conditions;

constexpr int kMachines = 1000;
constexpr int kStates = 5;

void BuildMachines(Engine::Runtime& runtime, bool timed) {
    for (int m = 0; m < kMachines; ++m) {
        MachineScene scene(runtime, Engine::Format("Machine{0}", m));
        std::vector<SM::State*> states;
        for (int s = 0; s < kStates; ++s) states.push_back(&scene.AddState(Engine::Format("S{0}", s)));
        for (int s = 0; s < kStates; ++s) {
            auto& branch = scene.AddBranch(*states[s], states[(s + 1) % kStates]);
            if (timed) {
                // Staggered, so that a few machines change state in most frames.
                MachineScene::Add<C::TimedCondition>(branch).m_Duration = 0.1f + 0.01f * static_cast<float>(m % 17);
            } else {
                MachineScene::Add<C::TriggeredCondition>(branch);
            }
        }
    }
}

void RunMachines(benchmark::State& state, bool timed) {
    Engine::HeadlessPlayer player;
    Engine::Log::SetStderrEnabled(false);
    BuildMachines(player.runtime(), timed);
    player.RunFrames(2);  // every machine initialised and running
    for (auto _ : state) player.RunFrame();
    state.counters["machines"] = kMachines;
    Engine::Log::SetStderrEnabled(true);
}

void BM_ThousandWaitingMachinesPerFrame(benchmark::State& state) { RunMachines(state, false); }
void BM_ThousandCyclingMachinesPerFrame(benchmark::State& state) { RunMachines(state, true); }

BENCHMARK(BM_ThousandWaitingMachinesPerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThousandCyclingMachinesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
