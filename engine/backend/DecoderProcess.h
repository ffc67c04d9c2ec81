// The desktop player's side of one video decoder process (quendle-media-decoder): starts it
// with an argument vector (no shell), reads its messages without ever blocking the frame loop,
// and holds a few decoded pictures and a little sound ahead of the clip's time. Ending the
// object ends the process at once, whatever it was doing (a stalled network read included).
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/backend/DecoderProtocol.h"

namespace Engine {

class DecoderProcess {
public:
    struct Options {
        std::string program;  // the decoder's path
        bool stream = false;  // an https link rather than a file
        std::string caFile;   // certificates a stream's server is checked against ("" : the system's)
        int audioRate = 44100;
    };
    struct Frame {
        std::int64_t ptsMicroseconds = 0;
        std::vector<std::uint8_t> yuv;
    };
    struct Sound {
        std::int64_t ptsMicroseconds = 0;
        std::vector<std::uint8_t> samples;  // signed 16-bit stereo
    };

    DecoderProcess() = default;
    ~DecoderProcess() { Stop(); }
    DecoderProcess(const DecoderProcess&) = delete;
    DecoderProcess& operator=(const DecoderProcess&) = delete;

    // Starts decoding the file or link; false with error() when the process cannot start.
    bool Start(const std::string& source, const Options& options);
    // Ends the process (at once) and forgets what it sent.
    void Stop();

    // Takes in what the decoder has written so far, while fewer than maxFrames pictures and
    // maxSoundBytes of sound are held; never waits.
    void Pump(std::size_t maxFrames, std::size_t maxSoundBytes);
    // Waits up to the time for the clip's first picture, its end or an error (opening a file).
    void WaitForFirstFrame(int timeoutMs, std::size_t maxSoundBytes);

    bool hasInfo() const { return hasInfo_; }
    const DecoderProtocol::InfoPayload& info() const { return info_; }
    std::deque<Frame>& frames() { return frames_; }
    std::deque<Sound>& sound() { return sound_; }
    std::size_t soundBytes() const { return soundBytes_; }
    // How many pictures have come so far.
    std::int64_t framesReceived() const { return framesReceived_; }
    bool ended() const { return ended_; }
    // The decoder reported an error or stopped without an end; error() says what.
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    // Takes sound out of the held list (the caller plays it).
    void DropSound(std::size_t bytes);

private:
    // Reads into the message under way; false when nothing more can be read now.
    bool ReadSome();
    void Deliver();
    void Fail(std::string message);
    void ClosePipe();

    pid_t pid_ = -1;
    int fd_ = -1;
    // The message under way: its header, then its payload, read straight into place.
    DecoderProtocol::Header header_{};
    std::size_t headerRead_ = 0;
    std::vector<std::uint8_t> payload_;
    std::size_t payloadRead_ = 0;
    bool hasInfo_ = false;
    DecoderProtocol::InfoPayload info_{};
    std::deque<Frame> frames_;
    std::deque<Sound> sound_;
    std::size_t soundBytes_ = 0;
    std::int64_t framesReceived_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace Engine
