// The headers of the clips and pictures in the content folder, which a damaged or foreign
// file may fill with anything: the WAV chunk walk, the Ogg page search, the PNG header and the
// clip side files "<clip>.length". Each gives a usable value or "unknown", at once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

using QuendleFuzz::Require;
namespace Assets = Engine::Assets;

void UsableLength(double seconds) {
    Require(std::isfinite(seconds) && seconds >= 0 && seconds <= Assets::kMaxClipSeconds,
            "a clip length is unknown (0) or a usable number of seconds");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    return 0;
}

// Byte 0 picks the reader; the rest is the file. Every reader also reads every input, since a
// file of one kind is often found where another is expected.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [which, rest] = QuendleFuzz::Choose(data, size, 4);
    const std::string bytes(rest);
    switch (which) {
        case 0: UsableLength(Assets::WavLength(bytes)); break;
        case 1: UsableLength(Assets::OggLength(bytes)); break;
        case 2: {
            int width = -7, height = -7;
            if (Assets::PngSize(bytes, width, height))
                Require(width > 0 && height > 0, "a picture read has a size");
            else
                Require(width == -7 && height == -7, "a refused picture leaves the sizes alone");
            break;
        }
        case 3: UsableLength(Assets::ClipLengthText(bytes)); break;
    }
    UsableLength(Assets::WavLength(bytes));
    UsableLength(Assets::OggLength(bytes));
    UsableLength(Assets::ClipLengthText(bytes));
    return 0;
}
