// The local video player. Frames advance on unscaled time (so a clip plays on at time scale 0),
// from the clip's length and the player's frame rate.
//
//   before Play        not playing, not paused, frame -1
//   Play               the first frame shows one frame later: frame 0, playing
//   the end            not playing, paused, the last frame; loopPointReached is invoked (a
//                      looping player goes on from the start instead)
//   Pause / Play       paused keeps the position; Play goes on from there
//   Stop               back to the state before Play
// A clip that never shows its first frame (a stalled decoder) keeps frame -1 and never pauses.
// A player without a clip, or whose clip cannot be opened, does not start (lastError says why).
// Disabling, deactivating or destroying the player stops it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Messages.h"

namespace Engine::Media {

class VideoPlayer final : public Behaviour {
public:
    const std::shared_ptr<const Assets::VideoClip>& clip() const { return clip_; }
    // Changing the clip stops the player.
    void SetClip(std::shared_ptr<const Assets::VideoClip> clip);

    // Frames per second of the clip (clips carry only their length).
    double frameRate = 30;
    bool isLooping = false;
    // The end of the clip was reached; delivered from the frame loop.
    CallbackList loopPointReached;

    void Play();
    void Pause();
    void Stop();

    bool isPlaying() const { return state_ == State::Playing; }
    // Paused by Pause or at the end of the clip.
    bool isPaused() const { return state_ == State::Paused || state_ == State::Ended; }
    bool reachedEnd() const { return state_ == State::Ended; }
    // Play was called and the first frame has not shown yet.
    bool isStarting() const { return state_ == State::Starting; }
    std::int64_t frame() const { return frame_; }
    std::int64_t frameCount() const;
    double length() const { return clip_ ? clip_->length : 0; }
    // Seconds into the clip.
    double time() const;
    const std::string& lastError() const { return lastError_; }

    void Update() override;
    void OnDisable() override;

private:
    enum class State { Idle, Starting, Playing, Paused, Ended };
    void Advance(std::int64_t nowNs);

    std::shared_ptr<const Assets::VideoClip> clip_;
    State state_ = State::Idle;
    bool stalls_ = false;
    bool shown_ = false;                 // the first frame has shown since Play
    std::int64_t playFrame_ = -1;        // frame count when Play was called
    std::int64_t originNs_ = 0;          // unscaled time at which the clip's time 0 was (while playing)
    std::int64_t positionNs_ = 0;        // position while paused, stopped or ended
    std::int64_t frame_ = -1;
    std::string lastError_;
};

}  // namespace Engine::Media
