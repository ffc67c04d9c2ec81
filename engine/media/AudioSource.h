// A sound source. Playing starts the clip over (replacing what played); the source plays on
// unscaled time, so sound goes on at time scale 0. isPlaying is true from the call to Play
// until the first frame at which the unscaled time since then reaches the clip's length (a
// looping source plays until stopped). A disabled source, or one on an inactive object, does
// not play (a warning); disabling, deactivating or destroying it stops the sound.
// Pause holds a playing sound where it is (it is then not playing, and its time stands);
// UnPause carries it on from there for the rest of its length. Play and Stop end a pause.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"

namespace Engine::Media {

class AudioSource final : public Behaviour {
public:
    const std::shared_ptr<const Assets::AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what plays; none is allowed.
    void SetClip(std::shared_ptr<const Assets::AudioClip> clip);
    bool HasClip() const { return clip_ != nullptr; }
    double clipLength() const { return clip_ ? clip_->length : 0; }

    float volume = 1;
    bool loop = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip (wrapping when looping; the length once it has ended).
    double time() const;

    void OnDisable() override;

private:
    std::int64_t Elapsed() const;
    std::shared_ptr<const Assets::AudioClip> clip_;
    bool playing_ = false;
    bool paused_ = false;
    std::int64_t pausedAtNs_ = 0;  // the time into the clip at which it was paused
    std::int64_t startNs_ = 0;
    std::int64_t startFrame_ = -1;
};

}  // namespace Engine::Media
