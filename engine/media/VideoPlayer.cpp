/*
 * Turns elapsed unscaled time into a frame number for one clip. Play opens the clip through the
 * backend and enters Starting; Advance, run by Update, goes on to Playing in a later frame and to
 * Ended once the length is used up. While playing, the position is the clock minus originNs_;
 * Pause freezes it in positionNs_, and the next Play rebuilds the origin from that.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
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

void VideoPlayer::SetClip(std::shared_ptr<const Assets::VideoClip> clip) {
    // Setting the same clip again returns before Stop, so playback is not interrupted.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

std::int64_t VideoPlayer::frameCount() const {
    if (!clip_) return 0;
    // At least 1, so the last index, frameCount() - 1, is never negative: a clip of 0 s has one
    // frame, number 0.
    return std::max<std::int64_t>(1, std::llround(clip_->length * frameRate));
}

double VideoPlayer::time() const {
    std::int64_t ns = state_ == State::Playing ? Now() - originNs_ : positionNs_;
    return static_cast<double>(std::max<std::int64_t>(0, ns)) / 1e9;
}

void VideoPlayer::Play() {
    switch (state_) {
        case State::Starting:
        case State::Playing: return;
        case State::Paused:
            if (shown_) {
                state_ = State::Playing;
                // Moving the origin hides the time spent paused: paused at 0.5 s and resumed when
                // the clock reads 9 s, the origin becomes 8.5 s.
                originNs_ = Now() - positionNs_;
            } else {
                state_ = State::Starting;
                playFrame_ = Runtime::Current().frameCount();
            }
            return;
        case State::Idle:
        case State::Ended: break;
    }
    if (!isActiveAndEnabled() || IsMarkedForDestroy()) {
        lastError_ = "The video player is disabled.";
        Log::Warning(Format("Can not play a disabled video player ({0})", name()));
        return;
    }
    if (!clip_) {
        lastError_ = "No clip to play.";
        Log::Warning(Format("The video player on {0} has no clip to play.", name()));
        return;
    }
    VideoOpening opening = Backend().OpenVideo(clip_->key, clip_->length);
    if (!opening.error.empty()) {
        lastError_ = opening.error;
        Log::Error(Format("The video {0} could not be opened: {1}", clip_->key, opening.error));
        state_ = State::Idle;
        return;
    }
    lastError_.clear();
    stalls_ = opening.stalls;
    shown_ = false;
    state_ = State::Starting;
    playFrame_ = Runtime::Current().frameCount();
    positionNs_ = 0;
    frame_ = -1;
}

void VideoPlayer::Pause() {
    if (state_ == State::Playing) positionNs_ = Now() - originNs_;
    if (state_ == State::Playing || state_ == State::Starting) state_ = State::Paused;
}

void VideoPlayer::Stop() {
    state_ = State::Idle;
    shown_ = false;
    positionNs_ = 0;
    frame_ = -1;
}

void VideoPlayer::Update() { Advance(Now()); }

void VideoPlayer::Advance(std::int64_t nowNs) {
    if (state_ == State::Starting) {
        // An Update later in the same frame as Play finds an equal frame count and keeps waiting.
        if (stalls_ || Runtime::Current().frameCount() <= playFrame_) return;
        state_ = State::Playing;
        shown_ = true;
        originNs_ = nowNs - positionNs_;
        frame_ = 0;
    }
    if (state_ != State::Playing) return;
    std::int64_t lengthNs = Nanoseconds(length());
    std::int64_t elapsed = nowNs - originNs_;
    if (elapsed >= lengthNs) {
        if (isLooping && lengthNs > 0) {
            // Skips all whole loops in one step: with a length of 1 s and 2.3 s elapsed, the
            // origin moves on by 2 s and 0.3 s remain. The listeners then run once, however many
            // loops were skipped.
            originNs_ += (elapsed / lengthNs) * lengthNs;
            elapsed = nowNs - originNs_;
        } else {
            // A zero-length clip ends here even when looping, as the division above needs a
            // length. State, position and frame are set first, so a listener sees the finished
            // clip and may call Play again.
            state_ = State::Ended;
            positionNs_ = lengthNs;
            frame_ = frameCount() - 1;
            loopPointReached.Invoke();
            return;
        }
        frame_ = std::min(frameCount() - 1, static_cast<std::int64_t>(static_cast<double>(elapsed) * frameRate / 1e9));
        loopPointReached.Invoke();
        return;
    }
    // The minimum covers rounding in frameCount(): 0.94 s at 10 frames per second gives 9 frames,
    // and at 0.92 s the product truncates to 9, held to 8.
    frame_ = std::min(frameCount() - 1, static_cast<std::int64_t>(static_cast<double>(elapsed) * frameRate / 1e9));
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace Engine::Media
