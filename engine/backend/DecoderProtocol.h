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
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Engine::DecoderProtocol {

// A plain-http address on this machine ("http://127.0.0.1:8091/films/s1l1a.mp4", localhost, a
// 127.x.y.z address or [::1], with an optional port): the local back-end's films. Streams are
// otherwise https only; without spaces or control characters in either case.
inline bool IsLocalHttpAddress(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return false;
    std::string_view rest = url.substr(scheme.size());
    std::string_view host;
    if (!rest.empty() && rest.front() == '[') {
        auto close = rest.find(']');
        if (close == std::string_view::npos) return false;
        host = rest.substr(0, close + 1);
        rest.remove_prefix(close + 1);
    } else {
        auto end = rest.find_first_of(":/");
        host = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    // After the host only a port and a path: no user part ("http://127.0.0.1@elsewhere/").
    if (!rest.empty() && rest.front() == ':') {
        rest.remove_prefix(1);
        auto digits = rest.find_first_not_of("0123456789");
        if (digits == 0) return false;
        rest.remove_prefix(digits == std::string_view::npos ? rest.size() : digits);
    }
    if (!rest.empty() && rest.front() != '/') return false;
    if (host == "localhost" || host == "[::1]") return true;
    constexpr std::string_view loop = "127.";
    if (host.substr(0, loop.size()) != loop) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}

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
