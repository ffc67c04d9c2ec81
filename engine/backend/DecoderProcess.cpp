/*
 * Runs one decoder as a child process and turns the bytes on its standard output into held
 * pictures and sound. Start makes the pipe and spawns the program; Pump then calls ReadSome, which
 * gathers a header and its payload over as many calls as that takes, and Deliver files the whole
 * message by its kind. When the caller's limits stop the reading, the pipe fills and the decoder
 * has to wait, which bounds what is held. A failure is recorded only while neither an end nor an
 * earlier failure is set.
 */
#include "engine/backend/DecoderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace Engine {

namespace {
// A message larger than this is not from our decoder.
constexpr std::uint32_t MaxPayload = 64u * 1024u * 1024u;
}  // namespace

bool DecoderProcess::Start(const std::string& source, const Options& options) {
    Stop();
    int fds[2];
    // Both ends close on exec, so other programs started from here do not inherit them. The copy
    // made onto descriptor 1 below loses that flag and stays open in the decoder.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        Fail(std::string("no pipe for the decoder: ") + std::strerror(errno));
        return false;
    }
    // Room for a couple of pictures, so the decoder runs ahead of the clip's time.
    fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
    std::string rate = std::to_string(options.audioRate);
    // The array holds bare pointers, so rate and the option strings must outlive the spawn call.
    std::vector<const char*> argv = {options.program.c_str(), "--rate", rate.c_str()};
    if (options.stream) {
        argv.push_back("--stream");
        if (!options.caFile.empty()) {
            argv.push_back("--ca-file");
            argv.push_back(options.caFile.c_str());
        }
    }
    argv.push_back(source.c_str());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawn(&pid_, options.program.c_str(), &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end; while it stayed open here, read would not report the end
    // of the pipe after the decoder exits.
    close(fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(fds[0]);
        Fail("the decoder " + options.program + " could not be started: " + std::strerror(spawned));
        return false;
    }
    fd_ = fds[0];
    // Only the read end becomes non-blocking. The decoder's own writes still wait when the pipe is
    // full.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
}

void DecoderProcess::ClosePipe() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void DecoderProcess::Stop() {
    ClosePipe();
    // The test matters: kill with -1 would signal every process this user may signal. Waiting
    // after the kill reaps the child, so no zombie is left.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    headerRead_ = 0;
    payload_.clear();
    payloadRead_ = 0;
    frames_.clear();
    sound_.clear();
    soundBytes_ = 0;
}

void DecoderProcess::Fail(std::string message) {
    // The first reason is kept. A pipe that closes after an End message is a normal finish, and
    // one that closes after an Error message must not replace the decoder's own text.
    if (failed_ || ended_) return;
    failed_ = true;
    error_ = std::move(message);
}

bool DecoderProcess::ReadSome() {
    if (fd_ < 0) return false;
    // Each call makes one successful read at most, into the header until its 16 bytes are in, then
    // into the payload. The length asked for is not zero, because an empty payload is delivered as
    // soon as its header is complete; a zero-length read would look like a closed pipe.
    bool inHeader = headerRead_ < sizeof header_;
    std::uint8_t* into = inHeader ? reinterpret_cast<std::uint8_t*>(&header_) + headerRead_ : payload_.data() + payloadRead_;
    std::size_t want = inHeader ? sizeof header_ - headerRead_ : payload_.size() - payloadRead_;
    ssize_t n;
    do n = read(fd_, into, want);
    while (n < 0 && errno == EINTR);
    // Nothing has arrived yet. The counters keep their place, so the next call goes on in the
    // middle of the message.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n <= 0) {
        // The pipe closed: the decoder is gone.
        ClosePipe();
        if (pid_ > 0) {
            while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
        Fail("the decoder stopped before the end of the clip");
        return false;
    }
    if (inHeader) {
        headerRead_ += static_cast<std::size_t>(n);
        if (headerRead_ < sizeof header_) return true;
        if (header_.size > MaxPayload) {
            Fail("the decoder sent a message it should not");
            Stop();
            return false;
        }
        payload_.assign(header_.size, 0);
        payloadRead_ = 0;
    } else {
        payloadRead_ += static_cast<std::size_t>(n);
    }
    if (payloadRead_ == payload_.size()) Deliver();
    return true;
}

void DecoderProcess::Deliver() {
    using namespace DecoderProtocol;
    // Only the count is reset; header_ keeps its contents, and the kind and time are still read
    // from it below.
    headerRead_ = 0;
    std::vector<std::uint8_t> payload = std::move(payload_);
    payload_.clear();
    payloadRead_ = 0;
    switch (header_.kind) {
    case Kind::Info:
        if (payload.size() >= sizeof(InfoPayload)) {
            std::memcpy(&info_, payload.data(), sizeof info_);
            hasInfo_ = info_.width > 0 && info_.height > 0;
        }
        break;
    case Kind::Frame:
        // Pictures that come before the info or with another size are dropped, so a held picture
        // matches info_. At 960 x 540 that is 518,400 bytes of Y and half as much again for U and
        // V, 777,600 in all.
        if (hasInfo_ && payload.size() == static_cast<std::size_t>(info_.width) * static_cast<std::size_t>(info_.height) * 3 / 2) {
            frames_.push_back({header_.ptsMicroseconds, std::move(payload)});
            ++framesReceived_;
        }
        break;
    case Kind::Audio:
        soundBytes_ += payload.size();
        sound_.push_back({header_.ptsMicroseconds, std::move(payload)});
        break;
    case Kind::End:
        ended_ = true;
        break;
    case Kind::Error:
        Fail(std::string(reinterpret_cast<const char*>(payload.data()), payload.size()));
        break;
    }
}

void DecoderProcess::Pump(std::size_t maxFrames, std::size_t maxSoundBytes) {
    while (fd_ >= 0 && frames_.size() < maxFrames && soundBytes_ < maxSoundBytes)
        if (!ReadSome()) break;
}

void DecoderProcess::WaitForFirstFrame(int timeoutMs, std::size_t maxSoundBytes) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (framesReceived_ == 0 && !ended_ && !failed_ && fd_ >= 0) {
        // One picture is enough to end the wait. If the pipe runs dry first, poll sleeps for the
        // time left, and the loop then checks everything again, whatever poll returned.
        Pump(1, maxSoundBytes);
        if (framesReceived_ > 0 || ended_ || failed_ || fd_ < 0) break;
        // Sound held up to its limit while the first picture has not come: the clip stalls.
        if (soundBytes_ >= maxSoundBytes) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
}

void DecoderProcess::DropSound(std::size_t bytes) {
    while (bytes > 0 && !sound_.empty()) {
        auto& front = sound_.front().samples;
        // Whole blocks go first, then the next one is trimmed. Dropping 1,000 bytes from blocks of
        // 600 and 800 removes the first and leaves 400 of the second, with soundBytes_ lowered by
        // 1,000.
        if (front.size() <= bytes) {
            bytes -= front.size();
            soundBytes_ -= front.size();
            sound_.pop_front();
        } else {
            front.erase(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(bytes));
            soundBytes_ -= bytes;
            bytes = 0;
        }
    }
}

}  // namespace Engine
