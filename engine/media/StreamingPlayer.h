// A player for videos streamed from a link. Play may fail at once (no link, a link the platform
// refuses); otherwise the video buffers, plays, and at its end invokes `ended`, delivered from
// the frame loop, never inside Play. Time is unscaled. A live stream (a real network one) tells
// each frame whether it is still buffering, playing or at its end; one that cannot be reached
// keeps buffering, so it never reports playing. Playing a new link stops the old one
// without an end report; so do Stop, disabling, deactivating and destroying the player.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Messages.h"

namespace Engine::Media {

class StreamingPlayer final : public Behaviour {
public:
    // True when the video started (it may still be buffering); false with lastError() otherwise.
    bool Play(const std::string& link);
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsBuffering() const { return state_ == State::Buffering; }
    void Stop();

    const std::string& link() const { return link_; }
    const std::string& lastError() const { return lastError_; }
    // Seconds played since the video began to show.
    double time() const;

    CallbackList ended;

    void Update() override;
    void OnDisable() override;

private:
    // Logs the end and how long the video played.
    void ReportEnd() const;
    enum class State { Idle, Buffering, Playing, Ended };
    State state_ = State::Idle;
    std::string link_;
    std::string lastError_;
    std::int64_t playFrame_ = -1;
    std::int64_t requestedNs_ = 0;
    std::int64_t startedNs_ = 0;
    std::int64_t lengthNs_ = 0;
    std::int64_t bufferNs_ = 0;
    bool neverPlays_ = false;
    bool live_ = false;
};

}  // namespace Engine::Media
