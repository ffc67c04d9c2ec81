// Loading and parsing each Sounds and Symbols document of the sample content, and the
// reader's question selection.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Submodules/QDL_SnS/JSONReader.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/store/Files.h"

using namespace Quendle::SoundsAndSymbols;

namespace {

std::string PathOf(const std::string& name) {
    const char* dir = std::getenv("QUENDLE_SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/content/Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/" + name;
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

void ParseQuestions(benchmark::State& state, const char* name) { LoadAndParse<JsonStageQuestions>(state, name); }
void ParseAnswers(benchmark::State& state, const char* name) { LoadAndParse<JsonStageAnswers>(state, name); }

void ReadQuestions(benchmark::State& state, const char* name, int stage, int level, const char* sound) {
    Engine::Log::SetStderrEnabled(false);
    auto text = Engine::Store::Files::Read(PathOf(name));
    if (!text) {
        state.SkipWithError("document missing (set QUENDLE_SOURCE_DIR)");
        return;
    }
    JSONReader::SetJsonFileQuestions(*text);
    std::optional<std::string> chosen = *sound ? std::optional<std::string>(sound) : std::nullopt;
    for (auto _ : state) benchmark::DoNotOptimize(JSONReader::ReadInJSONQuestions(stage, level, chosen));
    JSONReader::ResetForTests();
}

}  // namespace

BENCHMARK_CAPTURE(ParseQuestions, questions_stage1, "questions_stage1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseQuestions, questions_stage2, "questions_stage2.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseAnswers, answers_stage1, "answers_stage1.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ParseAnswers, answers_stage2, "answers_stage2.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadQuestions, stage1_level2, "questions_stage1.json", 1, 2, "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadQuestions, stage2_level1_ng, "questions_stage2.json", 2, 1, "ng")->Unit(benchmark::kMicrosecond);
