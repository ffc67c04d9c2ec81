#include "engine/media/StreamingPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/MediaBackend.h"

namespace Engine::Media {

namespace {
std::int64_t Nanoseconds(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e9)); }
std::int64_t Now() { return Runtime::Current().unscaledNanoseconds(); }
}  // namespace

bool StreamingPlayer::Play(const std::string& link) {
    // Must run while link_ still names the old stream. A Play that fails below has therefore
    // already ended the previous one.
    Stop();
    if (!isActiveAndEnabled() || IsMarkedForDestroy()) {
        lastError_ = "The streaming player is disabled.";
        return false;
    }
    if (link.empty()) {
        lastError_ = "No link to play.";
        return false;
    }
    StreamOpening opening = Backend().OpenStream(link);
    if (!opening.error.empty()) {
        lastError_ = opening.error;
        return false;
    }
    lastError_.clear();
    link_ = link;
    state_ = State::Buffering;
    playFrame_ = Runtime::Current().frameCount();
    requestedNs_ = Now();
    lengthNs_ = Nanoseconds(opening.length > 0 ? opening.length : 0);
    bufferNs_ = Nanoseconds(opening.bufferSeconds > 0 ? opening.bufferSeconds : 0);
    neverPlays_ = opening.neverPlays;
    live_ = opening.live;
    return true;
}

void StreamingPlayer::Stop() {
    if (state_ == State::Buffering || state_ == State::Playing) Backend().StreamStopped(link_);
    state_ = State::Idle;
}

double StreamingPlayer::time() const {
    if (state_ == State::Playing) return static_cast<double>(Now() - startedNs_) / 1e9;
    if (state_ == State::Ended) return static_cast<double>(lengthNs_) / 1e9;
    return 0;
}

void StreamingPlayer::Update() {
    std::int64_t now = Now();
    if (live_ && (state_ == State::Buffering || state_ == State::Playing)) {
        // The first report comes a frame after Play at the earliest, as for a scripted stream.
        if (Runtime::Current().frameCount() <= playFrame_) return;
        StreamState reported = Backend().PollStream(link_);
        if (state_ == State::Buffering && reported != StreamState::Buffering) {
            state_ = State::Playing;
            startedNs_ = now;
        }
        if (state_ == State::Playing && reported == StreamState::Ended) {
            state_ = State::Ended;
            lengthNs_ = now - startedNs_;
            ReportEnd();
            ended.Invoke();
        }
        return;
    }
    if (state_ == State::Buffering) {
        if (neverPlays_ || Runtime::Current().frameCount() <= playFrame_ || now - requestedNs_ < bufferNs_) return;
        state_ = State::Playing;
        startedNs_ = now;
    }
    if (state_ == State::Playing && now - startedNs_ >= lengthNs_) {
        state_ = State::Ended;
        ReportEnd();
        ended.Invoke();
    }
}

void StreamingPlayer::ReportEnd() const {
    const long long tenths = std::llround(static_cast<double>(lengthNs_) / 1e8);
    Log::Info(Format("The video {0} ended after {1}.{2} s", link_, tenths / 10, tenths % 10));
}

void StreamingPlayer::OnDisable() { Stop(); }

}  // namespace Engine::Media
