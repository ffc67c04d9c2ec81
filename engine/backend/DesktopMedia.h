// The desktop's media: what the window plays and opens while the media components keep their
// own state on the engine's unscaled time, exactly as with the headless stand-in.
//
//   sound        each audio source's clip (WAV or OGG) through SDL2_mixer, many at once, on
//                real (unscaled) time; stopped when its source stops, is disabled or destroyed.
//                A clip that cannot be opened logs one warning and the source plays on silently
//                for the clip's length. Without a sound device everything plays silently.
//   local video  decoded by the decoder process (DecoderProcess); a clip that cannot be opened
//                fails to play, one that shows no first picture stalls. The picture shown is the
//                one for the player's own time, its sound goes out while it plays.
//   streams      https links only, through the same decoder: buffering until the first picture
//                comes (a link that cannot be reached never plays), playing, and ended at the
//                stream's end or when it broke off or stood still for ten seconds while playing.
//   web pages    there is no in-app web view: making one fails, so callers fall back to the
//                desktop's browser, opened with xdg-open on an argument vector (no shell) for
//                https addresses only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/media/MediaBackend.h"

struct Mix_Chunk;

namespace Engine {

class DecoderProcess;

struct DesktopMediaConfig {
    // "" : found beside the program, else where the build put it.
    std::string decoderProgram;
    std::string browserOpener = "xdg-open";
    // Certificates that streams' servers are checked against ("" : the system's).
    std::string caFile;
    bool sound = true;
};

// A decoded picture to draw: planar YUV 4:2:0; serial changes with every new picture.
struct VideoPicture {
    int width = 0, height = 0;
    const std::vector<std::uint8_t>* yuv = nullptr;
    std::uint64_t serial = 0;
};

class DesktopMedia final : public Media::MediaBackend {
public:
    explicit DesktopMedia(DesktopMediaConfig config = {});
    ~DesktopMedia() override;
    DesktopMedia(const DesktopMedia&) = delete;
    DesktopMedia& operator=(const DesktopMedia&) = delete;

    static std::string DefaultDecoderProgram();
    // Whether sound goes to a device (false: it plays silently).
    bool HasSound() const { return soundOpen_; }

    // Once a frame, after the runtime's step: pictures and sound follow the players' times.
    void Update();
    // The picture of the video on show, if any.
    const VideoPicture* Picture() const;

    // The length in seconds of a clip as the mixer decoded it; negative when it cannot be opened.
    double DecodedSoundLength(const std::string& clipKey);
    // Whether the source's sound is still going out (a paused one is not).
    bool IsSounding(std::int64_t sourceId) const;

    void AudioStarted(const Media::AudioPlay& play) override;
    void AudioStopped(std::int64_t sourceId) override;
    void AudioPaused(std::int64_t sourceId) override;
    void AudioResumed(std::int64_t sourceId) override;
    Media::VideoOpening OpenVideo(const std::string& clipKey, double length) override;
    Media::StreamOpening OpenStream(const std::string& link) override;
    Media::StreamState PollStream(const std::string& link) override;
    void StreamStopped(const std::string& link) override;
    Media::Outcome CreateWebView(std::int64_t viewId, const std::string& hostObject, Media::ViewFrame frame) override;
    Media::PageOpening LoadPage(std::int64_t viewId, const std::string& url) override;
    Media::Outcome ShowWebView(std::int64_t viewId, bool fade, Media::WebViewEdge edge, float seconds) override;
    void CloseWebView(std::int64_t viewId) override;
    Media::Outcome OpenExternalBrowser(const std::string& url) override;

private:
    struct Video;
    Mix_Chunk* Chunk(const std::string& clipKey);
    std::unique_ptr<DecoderProcess> StartDecoder(const std::string& source, bool stream, std::string& error);
    void Show(Video& video, std::int64_t atMicroseconds);
    void FeedSound(Video& video, bool playing);
    static void MixVideoSound(void* self, std::uint8_t* stream, int length);

    DesktopMediaConfig config_;
    bool audioStarted_ = false;
    bool soundOpen_ = false;
    int soundRate_ = 44100;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failedClips_;
    std::vector<std::int64_t> channelSource_;
    std::vector<bool> channelPaused_;  // held by its source (kept here: the mixer reports no pause made in its first millisecond)

    std::map<std::string, std::unique_ptr<Video>> videos_;   // by clip key
    std::map<std::string, std::unique_ptr<Video>> streams_;  // by link
    const Video* shown_ = nullptr;
    const Video* sounding_ = nullptr;
    std::uint64_t serial_ = 0;

    // Sound of the video on show, read by the mixer's thread.
    std::mutex soundMutex_;
    std::vector<std::uint8_t> ring_;
    std::size_t ringRead_ = 0, ringSize_ = 0;
};

}  // namespace Engine
