// The platform side of sound, video and web pages. Components (AudioSource, VideoPlayer,
// StreamingPlayer, WebView) keep their own state on the engine's unscaled time and tell the
// backend what they do; the backend says how a clip, a link or a page behaves on this platform.
// The headless stand-in (HeadlessMedia) is installed by default; a desktop player installs its own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine::Media {

class HeadlessMedia;

// Success, or the failure's message.
struct Outcome {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    static Outcome Fail(std::string message) { return {message.empty() ? std::string("failed") : std::move(message)}; }
};

// A sound a source started: which source, on which object, which clip, how.
struct AudioPlay {
    std::int64_t sourceId = 0;
    std::string object;
    std::string clip;
    double length = 0;
    float volume = 1;
    bool loop = false;
    double at = 0;  // unscaled seconds since the player started
};

// How a local clip behaves: whether it opens, and whether it ever shows a first frame.
struct VideoOpening {
    std::string error;  // empty: it opens
    bool stalls = false;
};

// How a streamed video behaves once its link is played. A live opening (a real network
// stream) knows neither its length nor when it begins: the player asks PollStream each frame.
struct StreamOpening {
    std::string error;   // empty: it starts
    double length = 0;   // seconds of playing before its end
    double bufferSeconds = 0;
    bool neverPlays = false;  // buffers for ever
    bool live = false;
};

// Where a live stream is: still buffering (also when it cannot be reached: it never plays),
// showing frames, or at its end (also when it broke off while playing).
enum class StreamState { Buffering, Playing, Ended };

// How a page load ends: the HTTP status, reported after the delay (at the earliest next frame).
struct PageOpening {
    std::string error;  // empty: it loads
    int status = 200;
    double delaySeconds = 0;
};

struct ViewFrame {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class WebViewEdge { None, Top, Left, Bottom, Right };

class MediaBackend {
public:
    virtual ~MediaBackend() = default;

    virtual void AudioStarted(const AudioPlay& play) = 0;
    virtual void AudioStopped(std::int64_t sourceId) = 0;
    // The source's sound is held where it is, and later carried on from there.
    virtual void AudioPaused(std::int64_t sourceId) = 0;
    virtual void AudioResumed(std::int64_t sourceId) = 0;

    virtual VideoOpening OpenVideo(const std::string& clipKey, double length) = 0;

    virtual StreamOpening OpenStream(const std::string& link) = 0;
    virtual void StreamStopped(const std::string& link) = 0;
    // Only asked for live openings.
    virtual StreamState PollStream(const std::string& /*link*/) { return StreamState::Buffering; }

    // Web views are named by their component's instance id.
    virtual Outcome CreateWebView(std::int64_t viewId, const std::string& hostObject, ViewFrame frame) = 0;
    virtual PageOpening LoadPage(std::int64_t viewId, const std::string& url) = 0;
    virtual Outcome ShowWebView(std::int64_t viewId, bool fade, WebViewEdge edge, float seconds) = 0;
    virtual void CloseWebView(std::int64_t viewId) = 0;

    virtual Outcome OpenExternalBrowser(const std::string& url) = 0;
};

// The installed backend; a headless stand-in until another is installed.
MediaBackend& Backend();
void SetBackend(std::shared_ptr<MediaBackend> backend);
// The installed backend as it is held (none before the first use), to put it back later.
std::shared_ptr<MediaBackend> InstalledBackend();
// Installs a fresh headless stand-in (scripts and records empty) and returns it: tests start here.
HeadlessMedia& UseHeadless();

}  // namespace Engine::Media
