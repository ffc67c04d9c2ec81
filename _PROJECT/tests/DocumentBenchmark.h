// Benchmark steps over the documents of the sample content: reading one, and reading and
// parsing one on every iteration. Documents are named by their asset key.
#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "_PROJECT/tests/TestFiles.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/store/Files.h"

namespace QuendleTest {

// The document's text; when it cannot be read the benchmark is marked as failed and the
// result holds the error.
inline Engine::Result<std::string> ReadDocument(benchmark::State& state, const std::string& key) {
    auto text = Engine::Store::Files::Read(ContentRoot() + "/" + key);
    if (!text) state.SkipWithError("document missing (set QUENDLE_SOURCE_DIR)");
    return text;
}

// Reads the document and parses it as a Document on every iteration; reports the bytes read.
template <typename Document>
void LoadAndParse(benchmark::State& state, const std::string& key) {
    Engine::Log::SetStderrEnabled(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = ReadDocument(state, key);
        if (!text) return;
        auto parsed = Engine::Json::FromJson<Document>(*text);
        benchmark::DoNotOptimize(parsed);
        bytes += text->size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace QuendleTest
