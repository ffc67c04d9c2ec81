// Loading and parsing each Word Builder document of the sample content, and the reader's
// level selection over the largest one.
#include <benchmark/benchmark.h>

#include <string>

#include "Submodules/QDL_WB/JSONReader.h"
#include "_PROJECT/tests/DocumentBenchmark.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"

using namespace Quendle::WordBuilder;

namespace {

// Ends in a slash because the document names are appended to it as they are.
const std::string kDocs = "Assets/Submodules/QDL_WB/Resources_moved/";

void ParseWords(benchmark::State& state, const char* name) { QuendleTest::LoadAndParse<JsonLevels>(state, kDocs + name); }
void ParseKeyboard(benchmark::State& state, const char* name) {
    QuendleTest::LoadAndParse<JsonKeyboard>(state, kDocs + name);
}

// Times JSONReader::SelectLevel alone: the document is read once, and stage, level and text are
// set before the loop, so each iteration selects again from the same text.
void SelectLevel(benchmark::State& state, int stage, int level) {
    Engine::Log::SetStderrEnabled(false);
    auto text = QuendleTest::ReadDocument(state, kDocs + Engine::Format("stage{0}.json", stage));
    // Neither the reader nor the preferences have been filled yet, so this return leaves nothing
    // to reset.
    if (!text) return;
    Engine::Store::Preferences::Instance().SetString("CurrentUsername", "amy");
    JSONReader::SetStage(stage);
    JSONReader::SetCurLevel(level);
    JSONReader::SetJsonFileWords(*text);
    for (auto _ : state) benchmark::DoNotOptimize(JSONReader::SelectLevel());
    // The reader and the preferences are shared by the whole process, so both are reset for the
    // benchmarks that run after this one.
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
// The last two arguments are the stage and the level: 1, 2 reads stage1.json and selects its level
// 2.
BENCHMARK_CAPTURE(SelectLevel, stage1_level2, 1, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SelectLevel, stage2_level1, 2, 1)->Unit(benchmark::kMicrosecond);
