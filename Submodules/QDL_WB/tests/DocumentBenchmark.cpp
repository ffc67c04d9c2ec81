// Loading and parsing each Word Builder document of the sample content, and the reader's
// level selection over the largest one.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Submodules/QDL_WB/JSONReader.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/store/Files.h"
#include "engine/store/Preferences.h"

using namespace Quendle::WordBuilder;

namespace {

std::string PathOf(const std::string& name) {
    const char* dir = std::getenv("QUENDLE_SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/content/Assets/Submodules/QDL_WB/Resources_moved/" + name;
}

template <typename Document>
void LoadAndParse(benchmark::State& state, const char* name) {
    Engine::Log::SetStderrEnabled(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = Engine::Store::Files::Read(PathOf(name));
        if (!text) {
            state.SkipWithError("document missing (set QUENDLE_SOURCE_DIR)");
            return;
        }
        auto parsed = Engine::Json::FromJson<Document>(*text);
        benchmark::DoNotOptimize(parsed);
        bytes += text->size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void ParseWords(benchmark::State& state, const char* name) { LoadAndParse<JsonLevels>(state, name); }
void ParseKeyboard(benchmark::State& state, const char* name) { LoadAndParse<JsonKeyboard>(state, name); }

void SelectLevel(benchmark::State& state, int stage, int level) {
    Engine::Log::SetStderrEnabled(false);
    auto text = Engine::Store::Files::Read(PathOf(Engine::Format("stage{0}.json", stage)));
    if (!text) {
        state.SkipWithError("document missing (set QUENDLE_SOURCE_DIR)");
        return;
    }
    Engine::Store::Preferences::Instance().SetString("CurrentUsername", "amy");
    JSONReader::SetStage(stage);
    JSONReader::SetCurLevel(level);
    JSONReader::SetJsonFileWords(*text);
    for (auto _ : state) benchmark::DoNotOptimize(JSONReader::SelectLevel());
    JSONReader::ResetForTests();
    Engine::Store::Preferences::ResetInstance();
}

}  // namespace

BENCHMARK_CAPTURE(ParseWords, stage1, "stage1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseWords, stage2, "stage2.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseKeyboard, keyboard_stage1, "keyboard_stage1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseKeyboard, keyboard_stage2, "keyboard_stage2.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseKeyboard, keyboard_stage3, "keyboard_stage3.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseKeyboard, keyboard_stage4, "keyboard_stage4.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SelectLevel, stage1_level2, 1, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SelectLevel, stage2_level1, 2, 1)->Unit(benchmark::kMicrosecond);
