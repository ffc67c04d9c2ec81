// Loading and parsing each Sounds and Symbols document of the sample content, and the
// reader's question selection.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "Submodules/QDL_SnS/JSONReader.h"
#include "_PROJECT/tests/DocumentBenchmark.h"
#include "engine/core/Log.h"

using namespace Quendle::SoundsAndSymbols;

namespace {

// The documents' keys carry the hub's module prefix, not the shorter stand-alone one.
const std::string kDocs = "Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/";

void ParseQuestions(benchmark::State& state, const char* name) {
    QuendleTest::LoadAndParse<JsonStageQuestions>(state, kDocs + name);
}
void ParseAnswers(benchmark::State& state, const char* name) {
    QuendleTest::LoadAndParse<JsonStageAnswers>(state, kDocs + name);
}

// Times only the reader's selection: the document is loaded and handed over before the loop
// starts. An empty sound stands for no choice.
void ReadQuestions(benchmark::State& state, const char* name, int stage, int level, const char* sound) {
    Engine::Log::SetStderrEnabled(false);
    auto text = QuendleTest::ReadDocument(state, kDocs + name);
    // Leaves before the reader has been given anything, so there is nothing to reset on this path.
    if (!text) return;
    JSONReader::SetJsonFileQuestions(*text);
    // The stage 1 capture passes "" and gets nullopt; the stage 2 capture passes "ng" and gets
    // that sound.
    std::optional<std::string> chosen = *sound ? std::optional<std::string>(sound) : std::nullopt;
    for (auto _ : state) benchmark::DoNotOptimize(JSONReader::ReadInJSONQuestions(stage, level, chosen));
    // The reader's state is static and outlives this function, so it is cleared before another
    // benchmark runs.
    JSONReader::ResetForTests();
}

}  // namespace

BENCHMARK_CAPTURE(ParseQuestions, questions_stage1, "questions_stage1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseQuestions, questions_stage2, "questions_stage2.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseAnswers, answers_stage1, "answers_stage1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseAnswers, answers_stage2, "answers_stage2.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadQuestions, stage1_level2, "questions_stage1.json", 1, 2, "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadQuestions, stage2_level1_ng, "questions_stage2.json", 2, 1, "ng")->Unit(benchmark::kMicrosecond);
