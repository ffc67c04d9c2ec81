/*
 * Plays sound clips through SDL_mixer and shows video clips and streams that separate processes
 * decode. A clip or stream becomes a Video owning its DecoderProcess; Update pumps the decoders,
 * makes due pictures available to Picture() and copies held sound into a ring, which MixVideoSound
 * empties on SDL's audio thread. The ring, its read position and its fill are shared by the two
 * threads under soundMutex_. shown_ and sounding_ point at Videos without owning them, so code
 * that removes one while the player runs clears them first. Without a sound device clips play
 * silently; web pages are refused in-app, and https addresses go to an external opener.
 */
#include "engine/backend/DesktopMedia.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/backend/DecoderProcess.h"
#include "engine/backend/DecoderProtocol.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/VideoPlayer.h"

// POSIX leaves this declaration to the program; OpenExternalBrowser passes it on so that the
// opener gets the same environment.
extern char** environ;

namespace Engine {

namespace {

// How many sound clips can be heard at one time; a clip started when all channels are busy is not
// played.
constexpr int MixerChannels = 32;
// Bounds the memory each decoder's pictures take: at the largest size sent, 960 x 540 in YUV
// 4:2:0, a picture is 777,600 bytes, so three are about 2.3 MB.
constexpr std::size_t HeldFrames = 3;
// Sound held per decoder ahead of the ring: at 44100 Hz, 2 seconds of 16-bit stereo are 352,800
// bytes.
constexpr double HeldSoundSeconds = 2;
constexpr double RingSeconds = 1;
// OpenVideo blocks its caller for up to this long.
constexpr int FirstFrameWaitMs = 3000;
// Ten seconds without a new picture end a stream that has begun to play.
constexpr std::int64_t StreamStallNs = 10'000'000'000;

// An https address without spaces or control characters: nothing else is streamed or opened.
bool IsHttpsAddress(const std::string& url) {
    // The scheme alone is 8 characters, so an address needs at least one more.
    if (url.size() <= 8) return false;
    std::string scheme = url.substr(0, 8);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "https://") return false;
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and be
    // refused as a control character.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

}  // namespace

// One open clip or stream. It is held by unique_ptr so that its address stays the same when the
// maps change, since shown_, sounding_ and the picture's pointer to yuv rely on that.
struct DesktopMedia::Video {
    std::unique_ptr<DecoderProcess> decoder;
    std::string source;
    bool stream = false;
    std::vector<std::uint8_t> yuv;
    VideoPicture picture;
    // Time of the picture last taken by Show; -1 before the first one and after a restart.
    std::int64_t shownPts = -1;
    // The playing time last given to Show; FeedSound judges by it which sound is late.
    std::int64_t timeUs = 0;
    // streams
    bool reportedPlaying = false;
    // Set by PollStream; the next Update then removes the stream.
    bool reportedEnded = false;
    // When PollStream first reported Playing. Stream time counts from here, so time spent
    // buffering skips no pictures.
    std::int64_t startNs = 0;
    std::int64_t lastNewFrameNs = 0;
};

// Prefers an executable decoder in the program's own folder, then the path set at build time, then
// the bare name.
std::string DesktopMedia::DefaultDecoderProgram() {
    std::error_code ec;
    auto beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "quendle-media-decoder";
    // ec must be tested too: when the link cannot be read, the path above is only the bare file
    // name, relative to the working folder.
    if (!ec && access(beside.c_str(), X_OK) == 0) return beside.string();
#ifdef QUENDLE_MEDIA_DECODER
    return QUENDLE_MEDIA_DECODER;
#else
    return "quendle-media-decoder";
#endif
}

// A missing sound device is a warning, not a failure, and video works without it. audioStarted_
// and soundOpen_ record separately how far the set-up came, so that the destructor undoes just
// that much.
DesktopMedia::DesktopMedia(DesktopMediaConfig config) : config_(std::move(config)) {
    if (config_.decoderProgram.empty()) config_.decoderProgram = DefaultDecoderProgram();
    if (!config_.sound) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound device (") + SDL_GetError() + "): sounds play silently");
        return;
    }
    audioStarted_ = true;
    Mix_Init(MIX_INIT_OGG);
    // Only the rate may differ from what is asked: video sound is mixed in as 16-bit stereo.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        Log::Warning(std::string("No sound device (") + Mix_GetError() + "): sounds play silently");
        return;
    }
    soundOpen_ = true;
    Uint16 format = 0;
    int channels = 0;
    // The device may have been opened at another rate than 44100, so the rate in use is read back;
    // the decoders, the ring and the length sums depend on it.
    Mix_QuerySpec(&soundRate_, &format, &channels);
    Mix_AllocateChannels(MixerChannels);
    // 0 marks a channel that belongs to no source.
    channelSource_.assign(MixerChannels, 0);
    channelPaused_.assign(MixerChannels, false);
    // The product is cut to whole sample frames before it is multiplied by their 4 bytes, so the
    // ring's size is a multiple of 4: 176,400 bytes at 44100 Hz.
    ring_.assign(static_cast<std::size_t>(RingSeconds * soundRate_) * 4, 0);
    // Comes last, because from here on the audio thread can call MixVideoSound, which needs the
    // ring at its full size.
    Mix_HookMusic(&DesktopMedia::MixVideoSound, this);
}

DesktopMedia::~DesktopMedia() {
    videos_.clear();
    streams_.clear();
    if (soundOpen_) {
        // The callback is detached first, since it uses this object's ring and mutex. The channels
        // are then halted before the chunks they play are freed, and the chunks are freed before
        // the device closes.
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (audioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// ---------------------------------------------------------------- sound

Mix_Chunk* DesktopMedia::Chunk(const std::string& clipKey) {
    // Loads a clip on first use and keeps it until the destructor. A clip that failed is
    // remembered, so it is warned about once and its file is not tried again on every play.
    if (!soundOpen_ || failedClips_.count(clipKey)) return nullptr;
    if (auto it = chunks_.find(clipKey); it != chunks_.end()) return it->second;
    std::string path = Assets::Store::Instance().PathOf(clipKey).string();
    Mix_Chunk* chunk = Assets::Store::Instance().Exists(clipKey) ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (!chunk) {
        std::string why = Assets::Store::Instance().Exists(clipKey) ? Mix_GetError() : "no such file";
        Log::Warning("The sound " + clipKey + " could not be played (" + why + ")");
        failedClips_.insert(clipKey);
        return nullptr;
    }
    chunks_[clipKey] = chunk;
    return chunk;
}

void DesktopMedia::AudioStarted(const Media::AudioPlay& play) {
    Mix_Chunk* chunk = Chunk(play.clip);
    if (!chunk) return;
    // A source holds at most one channel, so its earlier sound stops here. This follows the load:
    // a clip that cannot be loaded leaves the earlier sound playing.
    AudioStopped(play.sourceId);
    // The first -1 asks for any free channel; as the loop count, -1 repeats without end and 0
    // plays once.
    int channel = Mix_PlayChannel(-1, chunk, play.loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelSource_.size())) return;  // every channel busy
    // Volumes outside 0 to 1 are clamped before scaling to the mixer's range of 0 to 128: 0.5
    // gives 64.
    Mix_Volume(channel, static_cast<int>(std::clamp(play.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    channelSource_[static_cast<std::size_t>(channel)] = play.sourceId;
    channelPaused_[static_cast<std::size_t>(channel)] = false;
}

// Without a sound device channelSource_ is empty, so this and the other calls by source do
// nothing.
void DesktopMedia::AudioStopped(std::int64_t sourceId) {
    for (std::size_t c = 0; c < channelSource_.size(); ++c)
        if (channelSource_[c] == sourceId) {
            channelSource_[c] = 0;
            channelPaused_[c] = false;
            Mix_HaltChannel(static_cast<int>(c));
        }
}

void DesktopMedia::AudioPaused(std::int64_t sourceId) {
    for (std::size_t c = 0; c < channelSource_.size(); ++c)
        if (channelSource_[c] == sourceId) {
            channelPaused_[c] = true;
            Mix_Pause(static_cast<int>(c));
        }
}

void DesktopMedia::AudioResumed(std::int64_t sourceId) {
    for (std::size_t c = 0; c < channelSource_.size(); ++c)
        if (channelSource_[c] == sourceId) {
            channelPaused_[c] = false;
            Mix_Resume(static_cast<int>(c));
        }
}

// A sound that ends by itself leaves its source in channelSource_, so the mixer is asked as well.
// Mix_Playing also counts paused channels, hence the third test.
bool DesktopMedia::IsSounding(std::int64_t sourceId) const {
    for (std::size_t c = 0; c < channelSource_.size(); ++c)
        if (channelSource_[c] == sourceId && Mix_Playing(static_cast<int>(c)) && !channelPaused_[c]) return true;
    return false;
}

double DesktopMedia::DecodedSoundLength(const std::string& clipKey) {
    Mix_Chunk* chunk = Chunk(clipKey);
    if (!chunk) return -1;
    // The mixer has converted the chunk to the device's format, 4 bytes a sample frame: 88,200
    // bytes at 44100 Hz are 0.5 seconds.
    return static_cast<double>(chunk->alen) / (static_cast<double>(soundRate_) * 4);
}

// Runs on SDL's audio thread, so it holds the mutex for the short copy and does no other work.
void DesktopMedia::MixVideoSound(void* self, std::uint8_t* stream, int length) {
    auto& media = *static_cast<DesktopMedia*>(self);
    std::lock_guard lock(media.soundMutex_);
    auto wanted = static_cast<std::size_t>(length);
    std::size_t n = std::min(wanted, media.ringSize_);
    for (std::size_t i = 0; i < n;) {
        // A run stops at the ring's end and the next one starts at 0. With a ring of 176,400 bytes
        // read from 176,000, a request for 4,096 is copied as 400 and then 3,696.
        std::size_t run = std::min(n - i, media.ring_.size() - media.ringRead_);
        std::memcpy(stream + i, media.ring_.data() + media.ringRead_, run);
        media.ringRead_ = (media.ringRead_ + run) % media.ring_.size();
        i += run;
    }
    media.ringSize_ -= n;
    // When the ring holds too little, the rest of the buffer is silence.
    std::memset(stream + n, 0, wanted - n);
}

// ---------------------------------------------------------------- video

std::unique_ptr<DecoderProcess> DesktopMedia::StartDecoder(const std::string& source, bool stream, std::string& error) {
    auto decoder = std::make_unique<DecoderProcess>();
    // Asking the decoder for the device's own rate lets its samples go into the ring without
    // conversion.
    DecoderProcess::Options options{config_.decoderProgram, stream, config_.caFile, soundRate_};
    if (!decoder->Start(source, options)) {
        error = decoder->error();
        return nullptr;
    }
    return decoder;
}

Media::VideoOpening DesktopMedia::OpenVideo(const std::string& clipKey, double) {
    auto& store = Assets::Store::Instance();
    if (!store.Exists(clipKey)) return {"There is no clip file for " + clipKey, false};
    std::string error;
    auto decoder = StartDecoder(store.PathOf(clipKey).string(), false, error);
    if (!decoder) return {error, false};
    // The wait also takes in up to 2 seconds of sound, so that sound sent ahead of the first
    // picture does not hold that picture back.
    decoder->WaitForFirstFrame(FirstFrameWaitMs, static_cast<std::size_t>(HeldSoundSeconds * soundRate_) * 4);
    // An error after at least one picture still opens the clip, and what did arrive can be shown.
    if (decoder->failed() && decoder->framesReceived() == 0) return {decoder->error(), false};
    auto video = std::make_unique<Video>();
    video->decoder = std::move(decoder);
    video->source = clipKey;
    bool stalls = video->decoder->framesReceived() == 0;
    // Opening a key again destroys its old Video in the assignment below, so pointers to it are
    // cleared beforehand.
    if (auto old = videos_.find(clipKey); old != videos_.end()) {
        if (shown_ == old->second.get()) shown_ = nullptr;
        if (sounding_ == old->second.get()) sounding_ = nullptr;
    }
    videos_[clipKey] = std::move(video);
    return {{}, stalls};
}

Media::StreamOpening DesktopMedia::OpenStream(const std::string& link) {
    Media::StreamOpening opening;
    if (!IsHttpsAddress(link) && !DecoderProtocol::IsLocalHttpAddress(link)) {
        opening.error = "Only https links and the local back-end's films are streamed.";
        return opening;
    }
    // Ends an earlier stream of the same link, with its decoder, before the new one starts.
    StreamStopped(link);
    std::string error;
    auto decoder = StartDecoder(link, true, error);
    if (!decoder) {
        opening.error = error;
        return opening;
    }
    auto video = std::make_unique<Video>();
    video->decoder = std::move(decoder);
    video->source = link;
    video->stream = true;
    streams_[link] = std::move(video);
    // Unlike OpenVideo this does not wait for a picture: PollStream reports Buffering until one
    // comes.
    opening.live = true;
    return opening;
}

Media::StreamState DesktopMedia::PollStream(const std::string& link) {
    auto it = streams_.find(link);
    if (it == streams_.end()) return Media::StreamState::Buffering;
    Video& v = *it->second;
    std::int64_t now = Runtime::Current().unscaledNanoseconds();
    if (v.reportedEnded) return Media::StreamState::Ended;
    if (!v.reportedPlaying) {
        // A link that cannot be reached or read ends at once, so its scene goes on at once.
        if (v.decoder->framesReceived() == 0) {
            if (!v.decoder->failed() && !v.decoder->ended()) return Media::StreamState::Buffering;
            Log::Warning("The video could not be played: " + (v.decoder->failed() ? v.decoder->error() : std::string("no picture")));
            v.reportedEnded = true;
            return Media::StreamState::Ended;
        }
        v.reportedPlaying = true;
        v.startNs = now;
        v.lastNewFrameNs = now;
        return Media::StreamState::Playing;
    }
    // A normal end waits until the held pictures have been shown, while a failure ends the stream
    // at once. The last test catches a decoder that still runs but has stopped sending.
    bool over = v.decoder->failed() || (v.decoder->ended() && v.decoder->frames().empty()) || now - v.lastNewFrameNs > StreamStallNs;
    if (!over) return Media::StreamState::Playing;
    v.reportedEnded = true;
    return Media::StreamState::Ended;
}

void DesktopMedia::StreamStopped(const std::string& link) {
    auto it = streams_.find(link);
    if (it == streams_.end()) return;
    if (shown_ == it->second.get()) shown_ = nullptr;
    if (sounding_ == it->second.get()) sounding_ = nullptr;
    streams_.erase(it);
}

// Takes up the newest picture that is due and drops the older ones. At 100,000 with pictures at
// 33,000, 66,000, 99,000 and 132,000, the third is shown and the fourth stays held.
void DesktopMedia::Show(Video& v, std::int64_t atMicroseconds) {
    v.timeUs = atMicroseconds;
    auto& frames = v.decoder->frames();
    bool changed = false;
    while (!frames.empty() && frames.front().ptsMicroseconds <= atMicroseconds) {
        // Swapping the buffers avoids copying a whole picture.
        v.yuv.swap(frames.front().yuv);
        v.shownPts = frames.front().ptsMicroseconds;
        frames.pop_front();
        changed = true;
    }
    // With nothing newly due, shown_ stays as it was: a Video becomes the one shown when it has a
    // new picture.
    if (!changed) return;
    const auto& info = v.decoder->info();
    // The serial counts across all Videos, so a new picture has a different number even when
    // another Video supplied the last one.
    v.picture = {info.width, info.height, &v.yuv, ++serial_};
    shown_ = &v;
}

// Called for silent Videos too, so that their late sound is dropped and does not fill the limit on
// held sound.
void DesktopMedia::FeedSound(Video& v, bool sounding) {
    auto& sound = v.decoder->sound();
    // At 44100 Hz this is 0.1764 bytes a microsecond, so a block of 17,640 bytes lasts about
    // 100,000. Starting at 0, it is dropped once the time passes about 150,000, the 50,000 being
    // leeway.
    double bytesPerUs = static_cast<double>(soundRate_) * 4 / 1e6;
    // Sound whose time has passed is dropped: it would only come late.
    while (!sound.empty() &&
           sound.front().ptsMicroseconds + static_cast<std::int64_t>(static_cast<double>(sound.front().samples.size()) / bytesPerUs) <
               v.timeUs - 50'000)
        v.decoder->DropSound(sound.front().samples.size());
    if (!sounding || !soundOpen_) return;
    std::lock_guard lock(soundMutex_);
    while (!sound.empty() && ringSize_ < ring_.size()) {
        auto& samples = sound.front().samples;
        // Rounds down to whole 4-byte sample frames, 4,099 to 4,096; a split frame would shift all
        // later samples between left and right.
        std::size_t n = std::min(samples.size(), ring_.size() - ringSize_) & ~std::size_t{3};
        // With less than one frame to copy nothing would change, and the loop would never end.
        if (n == 0) break;
        // Free space starts right after the unread bytes, wrapping at the ring's end.
        std::size_t write = (ringRead_ + ringSize_) % ring_.size();
        for (std::size_t i = 0; i < n;) {
            std::size_t run = std::min(n - i, ring_.size() - write);
            std::memcpy(ring_.data() + write, samples.data() + i, run);
            write = (write + run) % ring_.size();
            i += run;
        }
        ringSize_ += n;
        // Follows the copy, because it takes these bytes out of the list that `samples` refers
        // into.
        v.decoder->DropSound(n);
    }
}

void DesktopMedia::Update() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return;
    std::int64_t now = rt->unscaledNanoseconds();
    auto heldSound = static_cast<std::size_t>(HeldSoundSeconds * soundRate_) * 4;
    Video* wantSound = nullptr;

    std::set<const Video*> inUse;
    // Only players of a clip this backend opened have anything to show: with none open, the
    // scenes are not searched (a still screen does not walk every object each frame).
    std::vector<Media::VideoPlayer*> players;
    if (!videos_.empty()) players = rt->FindObjectsOfType<Media::VideoPlayer>(true);
    for (auto* player : players) {
        // Only a player that is starting, playing or paused keeps its clip's Video; a Video that
        // no such player uses is removed further down, which ends its decoder.
        if (!player->clip() || !player->isActiveAndEnabled()) continue;
        if (!player->isStarting() && !player->isPlaying() && !player->isPaused()) continue;
        auto it = videos_.find(player->clip()->key);
        if (it == videos_.end()) continue;
        Video& v = *it->second;
        inUse.insert(&v);
        // The player has no picture position yet: its Video is kept but not moved on.
        if (player->frame() < 0) continue;
        auto at = static_cast<std::int64_t>(player->time() * 1e6);
        // Small steps back are tolerated: with 5,000,000 shown, a time of 4,900,000 goes on as it
        // is, and a time of 0 starts again.
        if (at + 200'000 < v.shownPts) {
            // The player went back (a loop, or Play again): decode from the start.
            std::string error;
            if (auto decoder = StartDecoder(Assets::Store::Instance().PathOf(v.source).string(), false, error)) {
                // Replacing the decoder ends the old process; if no new one can start, the old one
                // stays. The last picture remains in view until the new decoder's first is due.
                v.decoder = std::move(decoder);
                // Without this reset the old time would still lie ahead of the player, and the
                // next Update would start yet another decoder.
                v.shownPts = -1;
            }
        }
        v.decoder->Pump(HeldFrames, heldSound);
        Show(v, at);
        // One Video is heard at a time: a later playing clip replaces an earlier one, and a
        // playing stream replaces any clip.
        if (player->isPlaying()) wantSound = &v;
    }
    for (auto it = videos_.begin(); it != videos_.end();) {
        if (inUse.count(it->second.get())) {
            ++it;
            continue;
        }
        if (shown_ == it->second.get()) shown_ = nullptr;
        if (sounding_ == it->second.get()) sounding_ = nullptr;
        it = videos_.erase(it);
    }

    for (auto it = streams_.begin(); it != streams_.end();) {
        Video& v = *it->second;
        if (v.reportedEnded) {
            if (shown_ == &v) shown_ = nullptr;
            if (sounding_ == &v) sounding_ = nullptr;
            it = streams_.erase(it);
            continue;
        }
        std::int64_t before = v.decoder->framesReceived();
        v.decoder->Pump(HeldFrames, heldSound);
        // Pictures are counted as they arrive, not as they are shown; PollStream measures a stall
        // from this moment.
        if (v.decoder->framesReceived() != before) v.lastNewFrameNs = now;
        if (v.reportedPlaying) {
            Show(v, (now - v.startNs) / 1000);
            wantSound = &v;
        }
        ++it;
    }

    // When the sounding Video changes, the unread sound of the old one is discarded so that it is
    // not heard over the new one. The lock keeps MixVideoSound from reading the positions halfway
    // through.
    if (wantSound != sounding_) {
        std::lock_guard lock(soundMutex_);
        ringSize_ = 0;
        ringRead_ = 0;
        sounding_ = wantSound;
    }
    // Feeding comes after the switch above, so that the emptied ring receives the new Video's
    // sound.
    for (auto& [key, v] : videos_) FeedSound(*v, v.get() == sounding_);
    for (auto& [link, v] : streams_) FeedSound(*v, v.get() == sounding_);
}

// Null until a picture has been taken up and again once its Video is removed. The result points
// into that Video, so it must not be kept across an Update.
const VideoPicture* DesktopMedia::Picture() const {
    if (!shown_ || !shown_->picture.yuv || shown_->picture.yuv->empty()) return nullptr;
    return &shown_->picture;
}

// ---------------------------------------------------------------- web pages

Media::Outcome DesktopMedia::CreateWebView(std::int64_t, const std::string&, Media::ViewFrame) {
    return Media::Outcome::Fail("This desktop has no in-app web view.");
}

Media::PageOpening DesktopMedia::LoadPage(std::int64_t, const std::string&) {
    return {"This desktop has no in-app web view.", 0, 0};
}

Media::Outcome DesktopMedia::ShowWebView(std::int64_t, bool, Media::WebViewEdge, float) {
    return Media::Outcome::Fail("This desktop has no in-app web view.");
}

// CreateWebView never succeeds here, so there is nothing to close.
void DesktopMedia::CloseWebView(std::int64_t) {}

Media::Outcome DesktopMedia::OpenExternalBrowser(const std::string& url) {
    // Stricter than OpenStream: local http addresses are refused here.
    if (!IsHttpsAddress(url)) return Media::Outcome::Fail("Only https pages are opened in the browser.");
    // The address is passed as one argument with no shell between, so characters such as & or ; in
    // it have no special meaning.
    const char* argv[] = {config_.browserOpener.c_str(), url.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener gets no input, and its messages stay off the program's own output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself rather than setting errno. Success means that
    // the opener started, not that a page was shown.
    if (spawned != 0) return Media::Outcome::Fail("The browser could not be opened: " + std::string(std::strerror(spawned)));
    // The opener hands the page to the browser and ends; it is reaped aside so no zombie stays.
    std::thread([pid] {
        // A wait interrupted by a signal is taken up again; any other result ends the thread.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

}  // namespace Engine
