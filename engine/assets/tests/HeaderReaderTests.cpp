// The readers of clip and picture headers over damaged files: each gives a usable value or
// "unknown" at once, whatever the sizes in the file say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/assets/AssetStore.h"

namespace {

using namespace Engine::Assets;

// Writes the value low byte first, as RIFF and Ogg store numbers: 16000 is 0x3E80 and gives the
// bytes 80 3E 00 00.
std::string Le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
// The same with the high byte first, as PNG stores its numbers: 640 gives 00 00 02 80.
std::string Be32(std::uint32_t v) {
    std::string s;
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
// The size is written as given and not compared with the body, so a case can claim any size. No
// pad byte is added either: the odd-sized case puts it into the body itself.
std::string Chunk(const std::string& id, std::uint32_t size, const std::string& body) { return id + Le32(size) + body; }

// 16 kHz mono 16-bit: 32000 bytes a second.
std::string Fmt() {
    // The strings take an explicit length because they hold zero bytes, at which a plain literal
    // would end.
    return Chunk("fmt ", 16, std::string("\x01\x00\x01\x00", 4) + Le32(16000) + Le32(32000) + std::string("\x02\x00\x10\x00", 4));
}
// The outer size is right even when a chunk inside lies about its own; the 4 counts the word WAVE.
std::string Wav(const std::string& chunks) { return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

TEST(ClipHeaders, WavChunkSizesThatWrapOrOverrunEndTheWalk) {
    // 16000 bytes at the 32000 bytes a second that Fmt() states make the 0.5 expected below.
    const std::string samples(16000, '\0');  // half a second
    struct Case {
        const char* what;
        std::string file;
        double seconds;
    } cases[] = {
        {"plain", Wav(Fmt() + Chunk("data", 16000, samples)), 0.5},
        {"odd chunk padded", Wav(Fmt() + Chunk("LIST", 3, std::string("abc\0", 4)) + Chunk("data", 16000, samples)), 0.5},
        // 8 + size + (size & 1) is 0 in 32 bits for these: the walk used to stand still for ever.
        {"size 0xFFFFFFF7", Wav(Fmt() + Chunk("LIST", 0xFFFFFFF7u, "") + Chunk("data", 16000, samples)), 0},
        {"size 0xFFFFFFF8", Wav(Fmt() + Chunk("LIST", 0xFFFFFFF8u, "") + Chunk("data", 16000, samples)), 0},
        {"chunk past the end", Wav(Fmt() + Chunk("LIST", 1000, "ab")), 0},
        {"data size past the end: what is there", Wav(Fmt() + Chunk("data", 0xFFFFFFFFu, samples)), 0.5},
        {"no fmt", Wav(Chunk("data", 16000, samples)), 0},
        {"truncated chunk header", Wav(Fmt() + "da"), 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(WavLength(c.file), c.seconds) << c.what;
}

TEST(ClipHeaders, LengthsBeyondAnyClipAreUnknown) {
    // One byte a second: 20,000 seconds is a usable (if odd) clip, 200,000 seconds is not.
    auto slow = [](std::uint32_t bytes) {
        // Format 1 with one channel of 8 bits at a rate of 1, so the count of data bytes is also
        // the length in seconds.
        std::string fmt = Chunk("fmt ", 16, std::string("\x01\x00\x01\x00", 4) + Le32(1) + Le32(1) + std::string("\x01\x00\x08\x00", 4));
        return Wav(fmt + Chunk("data", bytes, std::string(bytes, '\0')));
    };
    // The limit, kMaxClipSeconds, is 86400: 20000 lies under it and 200000 over it.
    EXPECT_DOUBLE_EQ(WavLength(slow(20000)), 20000);
    EXPECT_DOUBLE_EQ(WavLength(slow(200000)), 0);

    // An Ogg Vorbis stream whose last page claims 2^62 samples, and one with a sane position.
    auto ogg = [](std::uint64_t granule) {
        // The first page carries the rate, 44100, and a sample position of 0, so the length can
        // come only from the page after it.
        std::string first = "OggS" + std::string(22, '\0') + std::string("\x01", 1) + std::string("\x1e", 1) +
                            "\x01vorbis" + Le32(0) + std::string("\x01", 1) + Le32(44100) + std::string(11, '\0');
        // The 64-bit sample position starts at byte 6 of the page and is written as two 32-bit
        // halves, the low one first.
        std::string last = "OggS" + std::string(2, '\0') + Le32(static_cast<std::uint32_t>(granule)) +
                           Le32(static_cast<std::uint32_t>(granule >> 32)) + std::string(13, '\0');
        return first + last;
    };
    // 88200 samples over a rate of 44100 are 2 seconds.
    EXPECT_DOUBLE_EQ(OggLength(ogg(88200)), 2.0);
    EXPECT_DOUBLE_EQ(OggLength(ogg(std::uint64_t{1} << 62)), 0);
    // This is 2^64 - 2, which is -2 when read as a signed number; it must come out as unknown
    // under either reading.
    EXPECT_DOUBLE_EQ(OggLength(ogg(~std::uint64_t{0} - 1)), 0);

    // The last two rows stand on both sides of the limit: 86400 is still a usable length, 86401 is
    // not.
    struct Side {
        const char* text;
        double seconds;
    } sides[] = {{" 2.5\n", 2.5}, {"1e300", 0}, {"-3", 0}, {"nan", 0}, {"inf", 0}, {"", 0}, {"abc", 0},
                 {"86400", 86400}, {"86401", 0}};
    for (const auto& s : sides) EXPECT_DOUBLE_EQ(ClipLengthText(s.text), s.seconds) << '"' << s.text << '"';
    // These 101 characters exceed kMaxLengthText (64); skipping the blanks without a limit would
    // give 2.
    EXPECT_DOUBLE_EQ(ClipLengthText(std::string(100, ' ') + "2"), 0) << "side files are a few bytes";
}

TEST(PictureHeaders, SizesOutsideTheFormatAreRefused) {
    const std::string sig("\x89PNG\r\n\x1a\n", 8);
    // Signature, chunk length, type, width and height come to 24 bytes, and the picture ends
    // there. The truncated case keeps 23, so it lacks the last byte of the height.
    auto png = [&](const char* type, std::uint32_t w, std::uint32_t h) { return sig + Be32(13) + type + Be32(w) + Be32(h); };
    struct Case {
        const char* what;
        std::string file;
        bool read;
        int width, height;
    } cases[] = {
        {"plain", png("IHDR", 640, 742), true, 640, 742},
        {"zero width", png("IHDR", 0, 742), false, 0, 0},
        {"width past 2^31 - 1", png("IHDR", 0x80000000u, 10), false, 0, 0},
        {"first chunk not IHDR", png("IDAT", 640, 742), false, 0, 0},
        {"truncated", png("IHDR", 640, 742).substr(0, 23), false, 0, 0},
    };
    for (const auto& c : cases) {
        // Both start at 0, so the zeros expected of a refused picture show that PngSize left them
        // unchanged.
        int w = 0, h = 0;
        EXPECT_EQ(PngSize(c.file, w, h), c.read) << c.what;
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
    }
}

}  // namespace
