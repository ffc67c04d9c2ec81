// What the video decoder process writes on its standard output, read by the desktop player:
// a stream of messages, each a fixed header and then `size` bytes of payload, little-endian.
//
//   Info   payload InfoPayload, once, before any frame
//   Frame  a picture in planar YUV 4:2:0 at the size the info gave (Y, then U, then V)
//   Audio  sound as interleaved signed 16-bit stereo at the rate the player asked for
//   End    the clip or stream is over
//   Error  the reason, as text; nothing follows
//
// Decoding runs in its own process so that the program itself never loads the codec
// libraries (they cost more memory than the whole program), and so that a clip or a stream
// that hangs, breaks or crashes the decoder can be dropped at once by ending the process.
#pragma once
#include <cstdint>

namespace Engine::DecoderProtocol {

enum class Kind : std::uint8_t { Info = 'I', Frame = 'V', Audio = 'A', End = 'E', Error = 'X' };

struct Header {
    Kind kind;
    std::uint8_t reserved[3];
    std::uint32_t size;
    std::int64_t ptsMicroseconds;  // frames and audio: their time in the clip
};
static_assert(sizeof(Header) == 16);

struct InfoPayload {
    std::int32_t width;
    std::int32_t height;
    std::int32_t frameRateNum;
    std::int32_t frameRateDen;
    std::int64_t durationMicroseconds;  // 0: unknown
    std::int32_t hasAudio;
    std::int32_t reserved;
};
static_assert(sizeof(InfoPayload) == 32);

// Pictures larger than this are scaled down (aspect kept) before they are sent.
constexpr int MaxWidth = 960;
constexpr int MaxHeight = 540;

}  // namespace Engine::DecoderProtocol
