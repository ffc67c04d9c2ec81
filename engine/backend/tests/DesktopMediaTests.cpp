// The desktop's media behind the engine's media components: sound through SDL2_mixer (on SDL's
// disk audio driver, which writes what it plays to a file), video and streams through the
// decoder process, and the browser opener. None of these needs a display.
#include <SDL.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "engine/assets/AssetStore.h"
#include "engine/backend/DecoderProcess.h"
#include "engine/backend/DesktopMedia.h"
#include "engine/backend/DesktopPainter.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/WebView.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset, since its first character is then the
// terminating zero; the path compiled in through the macro is used instead.
fs::path SourceDir() {
    const char* dir = std::getenv("QUENDLE_SOURCE_DIR");
    return dir && *dir ? fs::path(dir) : fs::path(QUENDLE_SOURCE_DIR_FALLBACK);
}

// Reads in binary so films and raw sound come through byte for byte. A file that cannot be opened
// gives an empty string rather than an error, so a caller sees it as no content: SoundingSeconds,
// for one, then returns 0.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Owns a fresh directory and deletes it with all its content at the end of the scope. Tests
// declare it before their world, so the world is torn down while its files still exist.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "quendle-media-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overload with an error code does not throw for a failed removal; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Waits on real time (the device and the decoder run on it), at most the limit.
template <typename Predicate>
bool WaitReal(Predicate done, double limitSeconds) {
    // The predicate may do work as well as test: callers pump the decoder, update the media or run
    // whole frames in it. It runs before the deadline is looked at, so a condition that already
    // holds succeeds even with a limit of 0, and one slow call can overrun the limit.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A headless player whose media are the desktop's, on content from a folder.
struct DesktopMediaWorld {
    // Members are built in this order and destroyed in reverse. The player comes first because its
    // constructor resets the asset store; the content root is then set on the store it leaves.
    HeadlessPlayer player;
    std::shared_ptr<DesktopMedia> media;
    explicit DesktopMediaWorld(const fs::path& content, DesktopMediaConfig config = {}) {
        Assets::Store::Instance().SetContentRoot(content);
        media = std::make_shared<DesktopMedia>(config);
        Media::SetBackend(media);
    }
    // This body runs before the members are destroyed, so the engine is back on the headless
    // backend while the player and the desktop media still exist.
    ~DesktopMediaWorld() { Media::UseHeadless(); }
    // Steps virtual time by one frame of 1/60 second, then lets the media catch up. Calling
    // player.RunFor directly skips Update, so tests that do so and then look at pictures call
    // Update themselves.
    void Frame() {
        player.RunFrame();
        media->Update();
    }
};

// For tests of pictures, streams and the browser, which then need no audio device or driver
// variables.
DesktopMediaConfig Silent() {
    DesktopMediaConfig config;
    config.sound = false;
    return config;
}

// ---------------------------------------------------------------- sound

// What the disk driver wrote: 16-bit stereo; the stretch between the first and the last
// sample that is not silence, in seconds.
double SoundingSeconds(const std::string& raw, int rate) {
    // A frame is 4 bytes: two channels of 2 bytes. An incomplete frame at the end is dropped by
    // the division. Starting first at frames, one past the last valid index, marks that nothing
    // loud has been found yet.
    std::size_t frames = raw.size() / 4, first = frames, last = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t left;
        // Copied out because the string's bytes need not be aligned for a 16-bit read. The left
        // channel alone decides.
        std::memcpy(&left, raw.data() + i * 4, 2);
        // 300 is about 1 percent of the 16-bit full scale of 32767, so faint noise does not
        // stretch the measured length.
        if (std::abs(left) > 300) {
            if (first == frames) first = i;
            last = i;
        }
    }
    // Both ends count, hence the + 1. With the first loud frame at 4410 and the last at 17639 in a
    // 44100 Hz recording, 13230 frames give 0.3 seconds. Quiet passages in between are included;
    // no loud sample at all gives 0.
    return first == frames ? 0 : static_cast<double>(last - first + 1) / rate;
}

TEST(DesktopSound, WavAndOggClipsPlayThroughTheMixerForTheirLength) {
    for (const char* file : {"chime.wav", "chime.ogg"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        fs::create_directories(dir.path / "Assets");
        fs::copy_file(SourceDir() / "engine/backend/tests/data" / file, dir.path / "Assets" / file);
        std::string output = (dir.path / "played.raw").string();
        // SDL reads these variables when its audio opens, so they must be set before the world
        // below creates the media.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // far faster than real time
        std::string key = std::string("Assets/") + file;
        double header = 0;
        {
            // The world has its own scope so that it is torn down before the recording is read
            // after it.
            DesktopMediaWorld world(dir.path);
            ASSERT_TRUE(world.media->HasSound()) << "the disk driver opens";
            auto load = Assets::Store::Instance().LoadAudio(key);
            // Finished loads are delivered in a frame's completions phase, so the result is looked
            // at after one frame has run.
            world.Frame();
            ASSERT_TRUE(load->Succeeded()) << load->Error();
            header = load->Result()->length;
            EXPECT_NEAR(header, 0.3, 0.03) << "the clip's length is read from its file";
            EXPECT_NEAR(world.media->DecodedSoundLength(key), 0.3, 0.03);

            auto& source = GameObject::Create("Speaker").AddComponent<Media::AudioSource>();
            source.SetClip(load->Result());
            world.Frame();
            source.Play();
            EXPECT_TRUE(WaitReal([&] { return world.media->IsSounding(source.GetInstanceID()); }, 5));
            // No frames run during this wait, so virtual time stands still: the end of the sound
            // has to come from the audio device's own progress.
            EXPECT_TRUE(WaitReal([&] { return !world.media->IsSounding(source.GetInstanceID()); }, 10));
        }
        unsetenv("SDL_AUDIODRIVER");
        // Compares what the device received with the length read from the clip, to within 0.03
        // seconds, which is 1323 frames at 44100 Hz. A clip cut short, repeated or played at the
        // wrong rate falls outside that.
        EXPECT_NEAR(SoundingSeconds(Slurp(output), 44100), header, 0.03) << "what went out to the device";
    }
}

TEST(DesktopSound, SeveralSourcesSoundAtOnceAndStopWithTheirObjects) {
    TempDir dir;
    fs::create_directories(dir.path / "Assets");
    fs::copy_file(SourceDir() / "engine/backend/tests/data/chime.wav", dir.path / "Assets/chime.wav");
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // plays on real time
    {
        DesktopMediaWorld world(dir.path);
        ASSERT_TRUE(world.media->HasSound());
        // The clip is put together by hand from its key and length, so no load and no completion
        // frame are needed.
        auto clip = std::make_shared<Assets::AudioClip>(Assets::AudioClip{"Assets/chime.wav", 0.3});
        auto& a = GameObject::Create("A").AddComponent<Media::AudioSource>();
        auto& b = GameObject::Create("B").AddComponent<Media::AudioSource>();
        a.SetClip(clip);
        b.SetClip(clip);
        // Looping keeps the 0.3 second clip from ending by itself between the checks, so a source
        // that falls silent was silenced by the pause, the deactivation or the destruction.
        a.loop = b.loop = true;
        world.Frame();
        a.Play();
        b.Play();
        EXPECT_TRUE(world.media->IsSounding(a.GetInstanceID()));
        EXPECT_TRUE(world.media->IsSounding(b.GetInstanceID()));
        // From here to the deactivation no frame runs between an action and its check, so each
        // change must reach the mixer within the call itself.
        b.Pause();
        EXPECT_FALSE(world.media->IsSounding(b.GetInstanceID())) << "a paused source is silent";
        EXPECT_TRUE(world.media->IsSounding(a.GetInstanceID()));
        b.UnPause();
        EXPECT_TRUE(world.media->IsSounding(b.GetInstanceID())) << "and sounds again when unpaused";
        a.gameObject().SetActive(false);
        EXPECT_FALSE(world.media->IsSounding(a.GetInstanceID()));
        EXPECT_TRUE(world.media->IsSounding(b.GetInstanceID()));
        // The id is copied first because b may no longer be used once its object has been
        // destroyed and the frame has run.
        std::int64_t bId = b.GetInstanceID();
        Destroy(&b.gameObject());
        world.Frame();
        EXPECT_FALSE(world.media->IsSounding(bId));
    }
    unsetenv("SDL_AUDIODRIVER");
}

TEST(DesktopSound, AClipThatCannotBeOpenedWarnsOnceAndTheSourcePlaysOnForItsLength) {
    TempDir dir;
    fs::create_directories(dir.path / "Assets");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // anything tries to open the clip.
    std::ofstream(dir.path / "Assets/broken.wav") << "not a sound at all";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // Made before the world so that it also captures what is logged while the media open.
        LogCapture log;
        DesktopMediaWorld world(dir.path);
        auto clip = std::make_shared<Assets::AudioClip>(Assets::AudioClip{"Assets/broken.wav", 1.0});
        auto& source = GameObject::Create("Speaker").AddComponent<Media::AudioSource>();
        source.SetClip(clip);
        world.Frame();
        source.Play();
        // The clip claims 1.0 second. After 0.5 seconds the source must still report playing; the
        // further 0.6 bring it to 1.1, past the end. The time is virtual, so the test does not
        // wait for it.
        world.player.RunFor(0.5);
        EXPECT_TRUE(source.isPlaying()) << "the game goes on as if it played";
        world.player.RunFor(0.6);
        EXPECT_FALSE(source.isPlaying());
        // A second attempt on the same broken file, to show that the warning is not repeated.
        source.Play();
        int warnings = 0;
        // Counts by level and by the clip's key, so warnings about other things do not disturb the
        // result.
        for (auto& e : log.Entries())
            if (e.level == LogLevel::Warning && e.text.find("Assets/broken.wav") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1) << log.Dump();
    }
    unsetenv("SDL_AUDIODRIVER");
}

// ---------------------------------------------------------------- video

// The frame rate of the content's films (tools/make_films.py).
constexpr double kFilmRate = 10;

TEST(DesktopVideo, TheSampleClipsDecodeToTheFrameCountTheirToolWrote) {
    for (const char* key : {"Assets/_PROJECT/Videos/SplashVideo.mp4",
                            "Assets/Submodules/QDL_WB/Resources_moved/Videos/wordbuilding_tutorial1.mp4",
                            "Assets/Submodules/QDL_SM/Addressable_Resources/Videos/SMTutorial.mp4"}) {
        SCOPED_TRACE(key);
        fs::path clip = SourceDir() / "content" / key;
        // The file beside each clip holds its length in seconds as text. A missing one reads as an
        // empty string, on which stod throws, and the test fails there.
        double seconds = std::stod(Slurp(clip.string() + ".length"));
        DecoderProcess decoder;
        ASSERT_TRUE(decoder.Start(clip.string(), {DesktopMedia::DefaultDecoderProgram(), false, "", 44100})) << decoder.error();
        // Starts below 0 because the first picture may have time 0 and must still count as later
        // than this.
        std::int64_t lastPts = -1;
        bool ordered = true;
        ASSERT_TRUE(WaitReal(
            [&] {
                decoder.Pump(1000, 1u << 30);
                for (auto& f : decoder.frames()) {
                    // Strictly greater: two pictures with the same time fail the test as well as
                    // two in the wrong order.
                    ordered = ordered && f.ptsMicroseconds > lastPts;
                    lastPts = f.ptsMicroseconds;
                }
                // Pictures and sound are thrown away on every pass so they do not pile up. The
                // count checked below comes from framesReceived, which therefore has to be a
                // running total and not the size of this queue.
                decoder.frames().clear();
                decoder.DropSound(decoder.soundBytes());
                return decoder.ended() || decoder.failed();
            },
            30));
        EXPECT_FALSE(decoder.failed()) << decoder.error();
        // Asserted, not just expected, because the next line reads the info.
        ASSERT_TRUE(decoder.hasInfo());
        EXPECT_EQ(decoder.info().hasAudio, 1);
        EXPECT_EQ(decoder.framesReceived(), std::llround(seconds * kFilmRate)) << "the film tool draws 10 frames a second";
        EXPECT_TRUE(ordered);
        // A picture's time is when it begins, so the last one starts one picture before the end: a
        // 3.0 second film at 10 a second has 30 pictures, the last at 2.9 seconds.
        EXPECT_NEAR(static_cast<double>(lastPts) / 1e6, seconds - 1.0 / kFilmRate, 0.01);
    }
}

TEST(DesktopVideo, AClipReportsAsHeadlessWhileItsPicturesFollowThePlayersTime) {
    DesktopMediaWorld world(SourceDir() / "content", Silent());
    const std::string key = "Assets/_PROJECT/Videos/SplashVideo.mp4";
    auto& video = GameObject::Create("VideoPlayer").AddComponent<Media::VideoPlayer>();
    video.SetClip(std::make_shared<Assets::VideoClip>(Assets::VideoClip{key, 3.0}));
    world.Frame();
    video.Play();
    // Play does not take effect at once: until a frame has run the player is starting and its
    // frame number is -1, and after that frame it plays from 0.
    EXPECT_TRUE(video.isStarting());
    EXPECT_EQ(video.frame(), -1);
    world.Frame();
    EXPECT_TRUE(video.isPlaying());
    EXPECT_EQ(video.frame(), 0);
    // The decoder runs on real time; the player on the frames' time: wait for the picture.
    ASSERT_TRUE(WaitReal([&] {
        // Update runs without a frame, so the player's time does not move while the decoder
        // produces its first picture.
        world.media->Update();
        return world.media->Picture() != nullptr;
    }, 10));
    EXPECT_EQ(world.media->Picture()->width, 320);
    EXPECT_EQ(world.media->Picture()->height, 180);

    // Painted full screen behind the (empty) canvases: the clip's colours, not the background.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGBA32);
    // A software renderer on a plain surface needs no window or display. The surface's RGBA32
    // format means the bytes r, g, b, a in memory on every platform, which the reads of p below
    // rely on.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The painter's scope ends before the renderer it draws with is destroyed.
        DesktopPainter painter(renderer, world.media.get());
        painter.Paint(320, 180);
    }
    // SDL may queue drawing commands; presenting carries them out, so the surface is read after
    // this.
    SDL_RenderPresent(renderer);
    // The pixel at (20, 20): 20 rows of pitch, then 20 pixels of 4 bytes. Pitch is used instead of
    // the width times 4 because rows can be padded.
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + 20 * surface->pitch + 20 * 4;
    // The splash's bright gradient: neither the background's cream nor the letterbox's black.
    auto near = [&](Color c) { return std::abs(p[0] - c.r * 255) < 8 && std::abs(p[1] - c.g * 255) < 8 && std::abs(p[2] - c.b * 255) < 8; };
    EXPECT_FALSE(near(Palette::Background)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    EXPECT_FALSE(near({0, 0, 0, 1}));
    EXPECT_GT(p[0] + p[1] + p[2], 300) << "a bright picture";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);

    // The serial tells one picture from the next, so a change is seen without comparing pixels.
    std::uint64_t serial = world.media->Picture()->serial;
    world.player.RunFor(1.0);
    ASSERT_TRUE(WaitReal([&] {
        world.media->Update();
        return world.media->Picture()->serial != serial;
    }, 10)) << "later pictures follow";
    // Together with the second already run this makes 3.5 seconds, past the clip's 3.0.
    world.player.RunFor(2.5);
    world.media->Update();
    EXPECT_FALSE(video.isPlaying());
    EXPECT_TRUE(video.isPaused()) << "paused at the end, as headless";
    // This is not an index into the film's own pictures: at 10 a second, 3 seconds hold only 30 of
    // them.
    EXPECT_EQ(video.frame(), 89);
    video.Stop();
    // The picture is withdrawn by the time a frame and its media update have run, not necessarily
    // inside Stop.
    world.Frame();
    EXPECT_EQ(world.media->Picture(), nullptr) << "a stopped player shows nothing";
}

TEST(DesktopVideo, AClipsSoundGoesOutWhileItPlays) {
    TempDir dir;
    std::string output = (dir.path / "played.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        DesktopMediaWorld world(SourceDir() / "content");
        ASSERT_TRUE(world.media->HasSound());
        auto& video = GameObject::Create("VideoPlayer").AddComponent<Media::VideoPlayer>();
        video.SetClip(std::make_shared<Assets::VideoClip>(Assets::VideoClip{"Assets/_PROJECT/Videos/SplashVideo.mp4", 3.0}));
        world.Frame();
        video.Play();
        // Frames on the clip's time while the device takes its sound (faster than real time).
        WaitReal(
            [&] {
                // Each pass runs one frame of 1/60 virtual second and then sleeps about 2 ms, so
                // the clip's 3 seconds take some 180 passes, well inside the limit.
                world.Frame();
                // Both conditions are needed: a player that is still starting is not playing
                // either, and would end the wait before the clip had begun.
                return !video.isPlaying() && video.isPaused();
            },
            20);
        EXPECT_TRUE(video.reachedEnd());
        // Gives the device real time to take sound that is still queued before the world closes
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    unsetenv("SDL_AUDIODRIVER");
    // The clip's tone fades out over its last half second.
    EXPECT_GT(SoundingSeconds(Slurp(output), 44100), 2.0);
}

TEST(DesktopVideo, AClipThatCannotBeOpenedDoesNotStart) {
    TempDir dir;
    fs::create_directories(dir.path / "Assets");
    std::ofstream(dir.path / "Assets/broken.mp4") << "no video in here";
    DesktopMediaWorld world(dir.path, Silent());
    auto& video = GameObject::Create("VideoPlayer").AddComponent<Media::VideoPlayer>();
    // One file exists but is no video, the other does not exist; both must end in the same state.
    // The same player is used for both, so the first failure must not spoil the next start.
    for (const char* key : {"Assets/broken.mp4", "Assets/missing.mp4"}) {
        video.SetClip(std::make_shared<Assets::VideoClip>(Assets::VideoClip{key, 3.0}));
        world.Frame();
        video.Play();
        world.Frame();
        EXPECT_FALSE(video.isStarting()) << key;
        EXPECT_FALSE(video.isPlaying()) << key;
        EXPECT_FALSE(video.isPaused()) << key;
        EXPECT_FALSE(video.lastError().empty()) << key;
    }
}

// ---------------------------------------------------------------- streams

// A loopback port that takes connections and never answers.
struct SilentServer {
    // The socket is made by the member initialiser, before the constructor body binds it.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentServer() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, which asks the system for any free one; getsockname
        // then tells which it chose.
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // The kernel completes connections into this backlog without accept being called, so a
        // client connects and then waits for an answer that does not come.
        listen(fd, 8);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { close(fd); }
};

TEST(DesktopStreams, OnlyHttpsLinksAndLocalFilmsStartOneThatFailsEndsAtOnceAndOneThatStallsNeverPlays) {
    DesktopMediaWorld world(SourceDir() / "content", Silent());
    auto& stream = GameObject::Create("OnlinePlayer").AddComponent<Media::StreamingPlayer>();
    int ended = 0;
    stream.ended.AddListener([&] { ++ended; });
    world.Frame();
    for (const char* link : {"http://video.example/a.mp4", "file:///etc/passwd", "concat:/etc/passwd", "https://video.example/a b",
                             "http://127.0.0.1@video.example/a.mp4", "http://127.0.0.1.video.example/a.mp4", "http://localhost:x/a"}) {
        EXPECT_FALSE(stream.Play(link)) << link;
        EXPECT_FALSE(stream.lastError().empty()) << link;
    }

    // Declared before the cases because its port goes into the last link, and kept open until the
    // test ends.
    SilentServer server;
    // Port 1 on loopback refuses at once: the stream ends at once, so its scene goes on. The
    // silent server holds the connection open: no end report, the scene's own check moves on.
    struct Case {
        std::string link;
        int ends;
    } cases[] = {{"https://127.0.0.1:1/v.mp4", 1},
                 {"http://127.0.0.1:1/films/s1l1a.mp4", 1},
                 {"https://127.0.0.1:" + std::to_string(server.port) + "/v.mp4", 0}};
    for (const auto& [link, ends] : cases) {
        SCOPED_TRACE(link);
        ended = 0;
        ASSERT_TRUE(stream.Play(link)) << stream.lastError();
        for (int i = 0; i < 10; ++i) world.Frame();  // one virtual second
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the decoder on real time
        for (int i = 0; i < 10; ++i) world.Frame();
        EXPECT_FALSE(stream.IsPlaying());
        EXPECT_EQ(ended, ends);
        // The decoder itself gives up only after 15 seconds without a byte, so finishing within
        // one second shows that Stop does not wait for it.
        auto before = std::chrono::steady_clock::now();
        stream.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "a stalled decoder is ended at once";
    }
    EXPECT_EQ(world.media->Picture(), nullptr);
}

// A certificate for 127.0.0.1, made for the test and trusted only by the test.
struct LoopbackCertificate {
    fs::path cert, key;
    explicit LoopbackCertificate(const fs::path& dir) : cert(dir / "cert.pem"), key(dir / "key.pem") {
        EVP_PKEY* pkey = EVP_EC_gen("P-256");
        X509* x = X509_new();
        X509_set_version(x, X509_VERSION_3);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from a minute ago to an hour ahead, so a small clock difference does not make it
        // look not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(x), -60);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, pkey);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the certificate is signed with its own key: it
        // is self-signed and can serve as its own trust anchor.
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        // The extensions are built from the strings below without a configuration database; the
        // context then names this certificate as both issuer and subject.
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // A client that connects to an IP address checks it against the subject alternative name.
        // CA:TRUE marks the certificate as an authority, for its use in the trusted file.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}})
            if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
                X509_add_ext(x, ext, -1);
                X509_EXTENSION_free(ext);
            }
        // The signature covers every field and extension, so it comes after all of them are set.
        X509_sign(x, pkey, EVP_sha256());
        FILE* f = std::fopen(cert.c_str(), "w");
        PEM_write_X509(f, x);
        std::fclose(f);
        f = std::fopen(key.c_str(), "w");
        // No cipher is given, so the key is written unencrypted and the server can load it without
        // a passphrase.
        PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        X509_free(x);
        EVP_PKEY_free(pkey);
    }
};

// An https server on loopback serving one clip.
struct ClipServer {
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
    ClipServer(const LoopbackCertificate& certificate, std::string clip) : server(certificate.cert.c_str(), certificate.key.c_str()) {
        // The handler keeps its own copy of the clip, since the constructor's argument is gone
        // when requests arrive.
        server.Get("/clip.mp4", [clip](const httplib::Request&, httplib::Response& res) { res.set_content(clip, "video/mp4"); });
        // Binding happens here and not in the thread, so the port is known when the constructor
        // returns. A failed bind gives no positive port, which the test asserts.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~ClipServer() {
        // Stopping makes the listening thread return; joining first would wait forever, and
        // destroying a thread that was not joined ends the program.
        server.stop();
        thread.join();
    }
};

// A plain-http server on loopback serving one film, as the local back-end does.
struct FilmServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    explicit FilmServer(std::string film) {
        server.Get("/films/s1l1a.mp4", [film](const httplib::Request&, httplib::Response& res) { res.set_content(film, "video/mp4"); });
        // As with the https server, the port is bound before the thread starts, so the test can
        // build its link straight away.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~FilmServer() {
        server.stop();
        thread.join();
    }
};

TEST(DesktopStreams, AStreamBuffersPlaysAndEndsAndOneFromAnUntrustedServerEndsWithoutPlaying) {
    TempDir dir;
    LoopbackCertificate certificate(dir.path);
    ASSERT_TRUE(fs::file_size(certificate.cert) > 0);
    const std::string splash = Slurp(SourceDir() / "content/Assets/_PROJECT/Videos/SplashVideo.mp4");
    ClipServer server(certificate, splash);
    FilmServer films(splash);
    ASSERT_GT(server.port, 0);
    ASSERT_GT(films.port, 0);
    const std::string https = "https://127.0.0.1:" + std::to_string(server.port) + "/clip.mp4";

    // The first two cases use the same server and link and differ only in whether the test's
    // certificate is given as the trusted file, so a different outcome can come from the
    // certificate check alone.
    struct Case {
        const char* what;
        std::string link;
        bool trusted;
    } cases[] = {{"a server whose certificate is trusted", https, true},
                 {"a server with an unknown certificate", https, false},
                 {"the local back-end's film over plain http", "http://127.0.0.1:" + std::to_string(films.port) + "/films/s1l1a.mp4", true}};
    for (const auto& c : cases) {
        const std::string& link = c.link;
        SCOPED_TRACE(c.what);
        DesktopMediaConfig config = Silent();
        if (c.trusted) config.caFile = certificate.cert.string();
        DesktopMediaWorld world(dir.path, config);
        auto& stream = GameObject::Create("OnlinePlayer").AddComponent<Media::StreamingPlayer>();
        int ended = 0;
        stream.ended.AddListener([&] { ++ended; });
        world.Frame();
        ASSERT_TRUE(stream.Play(link)) << stream.lastError();
        // Starting a stream succeeds before anything has been received, so it is not playing yet.
        EXPECT_FALSE(stream.IsPlaying());
        // The decoder works on real time: frames run until the stream has come and gone.
        bool played = false;
        WaitReal(
            [&] {
                world.Frame();
                // Remembered once seen, because the stream may have stopped playing by the time
                // its end is reported.
                played = played || stream.IsPlaying();
                return ended > 0;
            },
            c.trusted ? 30 : 5);
        EXPECT_EQ(played, c.trusted);
        // Exactly one report: none would leave the scene waiting, and two would move it on twice.
        // It also catches a wait that ran out of time.
        EXPECT_EQ(ended, 1) << "a stream that cannot be read ends at once: its scene goes on";
        if (c.trusted) {
            EXPECT_NEAR(stream.time(), 3.0, 0.25) << "it played for the clip's length";
        }
        stream.Stop();
        // Each case has a world of its own, so the object is removed and a frame run before that
        // world closes.
        Destroy(&stream.gameObject());
        world.Frame();
    }
}

// ---------------------------------------------------------------- the browser

TEST(DesktopBrowser, HttpsPagesOpenWithTheAddressAsOneArgumentAndOthersAreRefused) {
    TempDir dir;
    fs::path opener = dir.path / "opener";
    fs::path seen = dir.path / "seen.txt";
    // The script writes one argument per line to a temporary name and then renames it. The rename
    // is a single step, so the wait below cannot see a half-written file.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << seen.string() << ".part'\nmv '"
                          << seen.string() << ".part' '" << seen.string() << "'\n";
    // Running the script directly needs the execute bit, which a newly written file does not have.
    fs::permissions(opener, fs::perms::owner_all);
    DesktopMediaConfig config = Silent();
    config.browserOpener = opener.string();
    DesktopMediaWorld world(dir.path, config);

    // Shell syntax in an address stays text: no shell ever reads it.
    const std::string page = "https://readers.example/Readers/Grade1/a.html?x=1&y=$(touch%20" + (dir.path / "pwned").string() + ");echo";
    EXPECT_TRUE(Media::OpenExternalBrowser(page).ok());
    ASSERT_TRUE(WaitReal([&] { return fs::exists(seen); }, 10));
    // One line equal to the whole address shows that it arrived as a single argument; an address
    // split in two would give two lines.
    EXPECT_EQ(Slurp(seen), page + "\n");
    EXPECT_FALSE(fs::exists(dir.path / "pwned"));

    // Removed so that the file can exist again only if the opener runs once more.
    fs::remove(seen);
    // Besides other schemes, the list has a space, a line break, and a word that an opener would
    // take for an option instead of an address.
    for (const char* refused : {"http://readers.example/a.html", "javascript:alert(1)", "file:///etc/passwd", "https://readers.example/a b",
                                "https://readers.example/\nb", "--help"}) {
        EXPECT_FALSE(world.media->OpenExternalBrowser(refused).ok()) << refused;
    }
    // Time for an opener started by mistake to write its file; checking at once could miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(seen)) << "the opener never ran for a refused address";
}

TEST(DesktopBrowser, TheInAppWebViewFailsSoReaderBooksFallBackToTheBrowser) {
    DesktopMediaWorld world(SourceDir() / "content", Silent());
    auto& host = GameObject::Create("GameSelect");
    // Failure is reported in the result, as no view together with a message, so the caller can
    // choose the browser instead.
    auto made = Media::WebView::Create(host, {0, 0, 1920, 1080});
    EXPECT_EQ(made.view, nullptr);
    EXPECT_FALSE(made.error.empty());
}

}  // namespace
