/*
 * Works out playback from the clock instead of asking the backend: Play and UnPause store a start
 * time and frame, and isPlaying and time compare the unscaled clock with them when called. The
 * backend is only told of starts, stops, pauses and resumes. A clip that runs out changes no
 * field, so playing_ stays true until Stop and time goes on giving the length.
 */
#include "engine/media/AudioSource.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/MediaBackend.h"

namespace Engine::Media {

namespace {
std::int64_t Nanoseconds(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e9)); }
}  // namespace

void AudioSource::SetClip(std::shared_ptr<const Assets::AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || IsMarkedForDestroy()) {
        Log::Warning(Format("Can not play a disabled audio source ({0})", name()));
        return;
    }
    if (!clip_) return;
    Stop();
    Runtime& rt = Runtime::Current();
    playing_ = true;
    startNs_ = rt.unscaledNanoseconds();
    startFrame_ = rt.frameCount();
    Backend().AudioStarted({GetInstanceID(), name(), clip_->key, clip_->length, volume, loop, rt.unscaledTime()});
}

void AudioSource::Stop() {
    // Read before the flags are cleared; a clip that has already run out sends no AudioStopped.
    bool was = isPlaying() || paused_;
    playing_ = false;
    paused_ = false;
    if (was) Backend().AudioStopped(GetInstanceID());
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    // Must come before paused_ is set, because Elapsed then returns pausedAtNs_ itself.
    pausedAtNs_ = Elapsed();
    paused_ = true;
    Backend().AudioPaused(GetInstanceID());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (!isActiveAndEnabled() || IsMarkedForDestroy()) {
        playing_ = false;
        Backend().AudioStopped(GetInstanceID());
        return;
    }
    Runtime& rt = Runtime::Current();
    // Shifts the start so the pause does not count: held at 2 s into the clip and resumed at clock
    // 10 s, the start becomes 8 s.
    startNs_ = rt.unscaledNanoseconds() - pausedAtNs_;
    startFrame_ = rt.frameCount();
    Backend().AudioResumed(GetInstanceID());
}

std::int64_t AudioSource::Elapsed() const {
    if (paused_) return pausedAtNs_;
    return Runtime::Current().unscaledNanoseconds() - startNs_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip_) return false;
    // Even a zero-length clip counts as playing during the frame it began in.
    if (loop || Runtime::Current().frameCount() == startFrame_) return true;
    return Elapsed() < Nanoseconds(clip_->length);
}

double AudioSource::time() const {
    if (!playing_ || !clip_) return 0;
    // A paused source keeps its time.
    double t = static_cast<double>(Elapsed()) / 1e9;
    double len = clip_->length;
    if (len <= 0) return 0;
    // 7 s into a looping 3 s clip gives 1.
    if (loop) return std::fmod(t, len);
    return t < len ? t : len;
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine::Media
