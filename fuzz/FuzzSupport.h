// Shared pieces of the fuzz targets: a quiet log, a private temporary folder for the targets
// that read files, and a check that ends the run (as a crash libFuzzer reports) when a reader
// breaks one of its promises.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace QuendleFuzz {

// libFuzzer counts an abort as a crash and keeps the input that caused it.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// The readers log every input they refuse; at thousands of inputs a second that is only noise.
inline void QuietLog() { Engine::Log::SetStderrEnabled(false); }

// A folder of this process's own under the system temporary folder, removed at exit.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quendle-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(Scratch(), error);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input as text, and its first byte as a choice among `count` (the rest is the text).
struct Choice {
    unsigned which = 0;
    std::string_view rest;
};
inline Choice Choose(const unsigned char* data, std::size_t size, unsigned count) {
    if (size == 0) return {0, {}};
    return {data[0] % count, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

}  // namespace QuendleFuzz
