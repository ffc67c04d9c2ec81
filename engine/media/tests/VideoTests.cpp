#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/media/ScreenSleep.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/tests/MediaFixture.h"

using namespace Engine;
using namespace Engine::Media;
using ::testing::ElementsAre;
using MediaTests::MediaTest;
using MediaTests::MediaWorld;

namespace {

// Runs the clip at 10 frames per second, the rate of the engine's own frames, so the clip's frame
// number equals the engine frames passed since the first one showed.
struct VideoTest : MediaTest {
    // Created in a member initialiser, which runs after the MediaTest base has built the player
    // that the object lives in.
    VideoPlayer& video = GameObject::Create("Player").AddComponent<VideoPlayer>();
    int ends = 0;
    VideoTest() {
        video.frameRate = 10;
        video.loopPointReached.AddListener([this] { ++ends; });
        player.RunFrame();  // the player starts
    }
};

TEST_F(VideoTest, ALocalClipShowsItsFirstFrameAFrameLaterAndReportsTheEndPaused) {
    video.SetClip(Video("splash.mp4", 1.0));
    EXPECT_FALSE(video.isPlaying());
    EXPECT_FALSE(video.isPaused()) << "not started is neither playing nor paused";
    EXPECT_EQ(video.frame(), -1);

    player.runtime().SetTimeScale(0);  // frames advance on unscaled time
    video.Play();
    EXPECT_FALSE(video.isPlaying());
    EXPECT_EQ(video.frame(), -1);
    player.RunFrame();
    EXPECT_TRUE(video.isPlaying());
    EXPECT_EQ(video.frame(), 0);
    // The clip's time is 0 when frame 0 shows, so five more frames give 0.5 s and frame 5.
    player.RunFrames(5);
    EXPECT_EQ(video.frame(), 5);
    EXPECT_NEAR(video.time(), 0.5, 1e-9);

    // Now 0.9 s in, one frame short of the end. The next frame reaches the full 1.0 s, and the
    // number stays at 9, the last of 10.
    player.RunFrames(4);
    EXPECT_TRUE(video.isPlaying());
    EXPECT_EQ(ends, 0);
    player.RunFrame();
    EXPECT_FALSE(video.isPlaying());
    EXPECT_TRUE(video.isPaused()) << "paused at the end";
    EXPECT_TRUE(video.reachedEnd());
    EXPECT_EQ(video.frame(), 9);
    EXPECT_EQ(ends, 1);
    // Advance does nothing once the state is Ended, so another second cannot add a report.
    player.RunFrames(10);
    EXPECT_EQ(ends, 1) << "reported once";
}

TEST_F(MediaTest, PlayCalledEarlierInAFrameStillShowsTheFirstFrameOnlyInTheNextFrame) {
    // The splash logic updates before its player and starts it from there.
    struct Splash : Behaviour {
        Ref<VideoPlayer> video;
        void Update() override {
            // isPaused is also true at the end of the clip, so a finished clip is not started
            // over. Play is called only from the state before the first start.
            if (video->isStarting() || video->isPlaying() || video->isPaused()) return;
            video->Play();
        }
    };
    GameObject& o = GameObject::Create("Splash");
    auto& splash = o.AddComponent<Splash>();
    auto& video = o.AddComponent<VideoPlayer>();
    splash.video = Ref<VideoPlayer>(video);
    video.SetClip(Video("splash.mp4", 1.0));
    player.RunFrame();  // Starts, then the splash's Update plays, then the player's Update runs
    // The player's own Update has already run after Play in this frame; the unchanged frame count
    // is what holds it in Starting.
    EXPECT_TRUE(video.isStarting());
    EXPECT_EQ(video.frame(), -1);
    player.RunFrame();
    EXPECT_TRUE(video.isPlaying());
    EXPECT_EQ(video.frame(), 0);
}

TEST_F(VideoTest, PauseKeepsThePositionAndStopGoesBackToTheStart) {
    video.SetClip(Video("tutorial.mp4", 2.0));
    video.Play();
    player.RunFrames(6);  // first frame, then 0.5 s
    video.Pause();
    EXPECT_TRUE(video.isPaused());
    EXPECT_FALSE(video.reachedEnd());
    // Three seconds, longer than the 1.5 s the clip has left, so a position that kept moving would
    // end it.
    player.RunFrames(30);
    EXPECT_EQ(video.frame(), 5);
    video.Play();
    EXPECT_TRUE(video.isPlaying()) << "a shown clip goes on at once";
    // The 0.5 s kept through the pause plus 1.4 s make 1.9 s. The paused time must not count, or
    // the clip would be over by now.
    player.RunFrames(14);  // 1.9 s in: the last of the clip's 20 frames
    EXPECT_EQ(video.frame(), 19);
    EXPECT_TRUE(video.isPlaying());
    player.RunFrame();
    EXPECT_TRUE(video.reachedEnd());
    EXPECT_EQ(ends, 1);
    // isPaused counts Ended as paused, so it turns false only because Stop leaves that state.
    video.Stop();
    EXPECT_FALSE(video.isPaused());
    EXPECT_EQ(video.frame(), -1);
}

TEST(VideoModes, StalledEmptyFailedAndLoopingClips) {
    struct Case {
        const char* what;
        std::function<void(MediaWorld&, VideoPlayer&)> setUp;
        int frames;
        std::int64_t frame;
        bool playing, paused;
        int ends;
        bool error;
    };
    const Case cases[] = {
        {"stalled: never a first frame, never paused",
         [](MediaWorld& w, VideoPlayer& v) {
             // Eighty frames are 8 s for a clip of 1 s, long enough to show that it does not
             // merely start late.
             w.media.SetVideoStalls("splash.mp4");
             v.SetClip(MediaWorld::Video("splash.mp4", 1));
         },
         80, -1, false, false, 0, false},
        {"zero length: ends on the first frame", [](MediaWorld&, VideoPlayer& v) { v.SetClip(MediaWorld::Video("empty.mp4", 0)); }, 1, 0,
         false, true, 1, false},
        {"no clip", [](MediaWorld&, VideoPlayer&) {}, 3, -1, false, false, 0, true},
        {"a clip that cannot be opened",
         [](MediaWorld& w, VideoPlayer& v) {
             // A failed opening leaves the player idle, hence frame -1 and neither playing nor
             // paused; only lastError tells it from a player not yet started.
             w.media.SetVideoFails("broken.mp4", "unsupported codec");
             v.SetClip(MediaWorld::Video("broken.mp4", 1));
         },
         3, -1, false, false, 0, true},
        {"looping: reports each loop and plays on",
         [](MediaWorld&, VideoPlayer& v) {
             // The first of the 26 frames shows frame 0 and the other 25 add 2.5 s: two whole
             // loops are reported, and the remaining 0.5 s is frame 5.
             v.SetClip(MediaWorld::Video("loop.mp4", 1));
             v.isLooping = true;
         },
         26, 5, true, false, 2, false},
    };
    for (const auto& c : cases) {
        MediaWorld w;
        LogCapture log;
        auto& v = GameObject::Create("Player").AddComponent<VideoPlayer>();
        v.frameRate = 10;
        int ends = 0;
        v.loopPointReached.AddListener([&] { ++ends; });
        w.player.RunFrame();
        // Has to come before Play, because stalls and failures reach the player in the opening
        // that Play asks the backend for.
        c.setUp(w, v);
        v.Play();
        w.player.RunFrames(c.frames);
        EXPECT_EQ(v.frame(), c.frame) << c.what;
        EXPECT_EQ(v.isPlaying(), c.playing) << c.what;
        EXPECT_EQ(v.isPaused(), c.paused) << c.what;
        EXPECT_EQ(ends, c.ends) << c.what;
        EXPECT_EQ(!v.lastError().empty(), c.error) << c.what;
    }
}

TEST(Streaming, PlaysALinkForItsLengthFromTheTableOrTheDefault) {
    using Kind = HeadlessMedia::StreamScript::Kind;
    struct Case {
        const char* what;
        HeadlessMedia::StreamScript script;
        bool started;
        bool playingAt1s, playingAt10s;
        double endsAt;  // seconds after Play; < 0: never within 60 s
    };
    const Case cases[] = {
        {"the default length", {}, true, true, true, 30},
        {"a length from the table", {.length = 5}, true, true, false, 5},
        {"buffering first", {.length = 5, .bufferSeconds = 2}, true, false, false, 7},
        {"a link that never plays", {.kind = Kind::NeverPlays}, true, false, false, -1},
        {"a link that fails at once", {.kind = Kind::FailsToStart}, false, false, false, -1},
    };
    for (const auto& c : cases) {
        MediaWorld w;
        // Registered under the same link that Play gets below. The row with an empty script
        // expects the default length, 30 s.
        w.media.SetStream("https://video.example/s2l14a", c.script);
        auto& stream = GameObject::Create("OnlinePlayer").AddComponent<StreamingPlayer>();
        // Stays -1 when no end is reported. The clock is read inside the listener, which gives the
        // time of the frame that delivered the report.
        double endedAt = -1;
        stream.ended.AddListener([&] { endedAt = w.player.runtime().unscaledTime(); });
        w.player.RunFrame();
        double start = w.player.runtime().unscaledTime();
        EXPECT_EQ(stream.Play("https://video.example/s2l14a"), c.started) << c.what;
        EXPECT_EQ(stream.lastError().empty(), c.started) << c.what;
        // Even a stream without buffering waits for an Update in a later frame.
        EXPECT_FALSE(stream.IsPlaying()) << c.what << ": not inside the call";
        w.player.RunFor(1.0);
        EXPECT_EQ(stream.IsPlaying(), c.playingAt1s) << c.what;
        w.player.RunFor(9.0);
        EXPECT_EQ(stream.IsPlaying(), c.playingAt10s) << c.what;
        // Brings the total to 60 s after Play, twice the longest end expected in the table.
        w.player.RunFor(50.0);
        // The tolerance is just over one frame: without buffering, playing begins in the frame
        // after Play, so the end comes about 0.1 s later than the length alone gives.
        if (c.endsAt < 0) EXPECT_EQ(endedAt, -1) << c.what;
        else EXPECT_NEAR(endedAt - start, c.endsAt, 0.11) << c.what;
    }
}

TEST_F(MediaTest, StreamingStopsWithoutAnEndReportAndAnEmptyLinkFails) {
    auto& stream = GameObject::Create("OnlinePlayer").AddComponent<StreamingPlayer>();
    int ended = 0;
    stream.ended.AddListener([&] { ++ended; });
    player.RunFrame();
    // An empty link is turned down before the backend is asked, so no stream is recorded.
    EXPECT_FALSE(stream.Play(""));
    EXPECT_TRUE(media.streamsPlayed().empty());

    media.SetStreamLengths({{"https://video.example/a", 3}, {"https://video.example/b", 3}});
    ASSERT_TRUE(stream.Play("https://video.example/a"));
    player.RunFor(1);
    // The first stream is one second into its 3 s. Play stops it on its own, which is why it
    // appears in the stopped list without a call to Stop here.
    ASSERT_TRUE(stream.Play("https://video.example/b"));  // replaces a
    player.RunFor(1);
    stream.Stop();
    // Longer than either stream had left, so a late end report from one of them would show up in
    // the count.
    player.RunFor(5);
    EXPECT_EQ(ended, 0);
    EXPECT_THAT(media.streamsPlayed(), ElementsAre("https://video.example/a", "https://video.example/b"));
    EXPECT_THAT(media.streamsStopped(), ElementsAre("https://video.example/a", "https://video.example/b"));
}

// A platform whose streams are live: what it reports is set by the test, frame by frame.
struct LiveStreams final : MediaBackend {
    StreamState state = StreamState::Buffering;
    std::vector<std::string> stopped;
    void AudioStarted(const AudioPlay&) override {}
    void AudioStopped(std::int64_t) override {}
    void AudioPaused(std::int64_t) override {}
    void AudioResumed(std::int64_t) override {}
    VideoOpening OpenVideo(const std::string&, double) override { return {}; }
    StreamOpening OpenStream(const std::string&) override {
        StreamOpening o;
        o.live = true;
        return o;
    }
    StreamState PollStream(const std::string&) override { return state; }
    void StreamStopped(const std::string& link) override { stopped.push_back(link); }
    Outcome CreateWebView(std::int64_t, const std::string&, ViewFrame) override { return {}; }
    PageOpening LoadPage(std::int64_t, const std::string&) override { return {}; }
    Outcome ShowWebView(std::int64_t, bool, WebViewEdge, float) override { return {}; }
    void CloseWebView(std::int64_t) override {}
    Outcome OpenExternalBrowser(const std::string&) override { return {}; }
};

TEST_F(MediaTest, ALiveStreamPlaysWhenItsFramesComeAndEndsWhenItsPlatformSaysSo) {
    // The test keeps its own shared pointer, so it can change state and read stopped after handing
    // the backend over.
    auto live = std::make_shared<LiveStreams>();
    SetBackend(live);
    auto& stream = GameObject::Create("OnlinePlayer").AddComponent<StreamingPlayer>();
    int ended = 0;
    stream.ended.AddListener([&] { ++ended; });
    player.RunFrame();
    ASSERT_TRUE(stream.Play("https://video.example/live"));
    // The backend already answers Playing, but the first poll comes with the next frame.
    live->state = StreamState::Playing;
    EXPECT_FALSE(stream.IsPlaying()) << "never inside the call";
    player.RunFrame();
    EXPECT_TRUE(stream.IsPlaying());
    player.RunFor(2);
    EXPECT_NEAR(stream.time(), 2.0, 0.11);
    live->state = StreamState::Ended;  // the end of the stream, or a connection that broke off
    player.RunFrame();
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_EQ(ended, 1);
    // The backend still answers Ended, but a player that has ended no longer polls, so the count
    // stays at 1.
    player.RunFor(1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(live->stopped.empty()) << "an ended stream has nothing left to stop";

    // A link that cannot be reached keeps buffering: it never plays and never ends, and the
    // scene's own check moves on; leaving stops it.
    live->state = StreamState::Buffering;
    // This Play also stops what came before, but the first stream had already ended and is not
    // reported, so stopped will hold only the link given here.
    ASSERT_TRUE(stream.Play("https://unreachable.example/v"));
    player.RunFor(12);
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_EQ(ended, 1);
    // Deactivating leads to Stop through OnDisable, and a stream still buffering counts as one to
    // be stopped.
    stream.gameObject().SetActive(false);
    EXPECT_EQ(live->stopped, std::vector<std::string>{"https://unreachable.example/v"});
    // The backend is set for the whole process, not for this fixture, so the headless one is put
    // back by hand.
    UseHeadless();
}

// A cut scene as the hub builds one: the guard keeps the screen awake while the video plays.
struct CutScene : Behaviour {
    Ref<StreamingPlayer> stream;
    Ref<ScreenSleepGuard> guard;
    // Holding and listening both come before Play, so the time-out is in place before the video
    // starts and its end cannot be missed.
    void Start() override {
        guard->Hold();
        guard->ReleaseWhenEnded(*stream);
        stream->Play("https://video.example/intro");
    }
    // Leaves the stream running; when it ends later, the guard is no longer held and its listener
    // changes nothing.
    void Skip() { guard->Release(); }
};

void BuildCutScene(Scene& scene) {
    GameObject& o = scene.CreateObject("CutScene");
    // Start uses both Refs, so they are filled in while the scene is being built.
    auto& logic = o.AddComponent<CutScene>();
    logic.stream = Ref<StreamingPlayer>(o.AddComponent<StreamingPlayer>());
    logic.guard = Ref<ScreenSleepGuard>(o.AddComponent<ScreenSleepGuard>());
}

TEST(ScreenSleep, EveryWayOutOfAVideoSceneRestoresThePreviousTimeOut) {
    struct Case {
        const char* what;
        std::function<void(MediaWorld&)> leave;
    };
    const Case cases[] = {
        {"the video ends", [](MediaWorld& w) { w.player.RunFor(6); }},
        {"the skip button", [](MediaWorld&) { FindObjectOfType<CutScene>()->Skip(); }},
        {"another scene loads", [](MediaWorld& w) { w.player.LoadScene("Other"); }},
        {"the scene object is switched off", [](MediaWorld&) { GameObject::Find("CutScene")->SetActive(false); }},
    };
    for (const auto& c : cases) {
        MediaWorld w;
        // Five seconds, so the video is still playing when the scene is left after 1 s, while the
        // 6 s of the first row carry it past its end.
        w.media.SetStreamLengths({{"https://video.example/intro", 5}});
        w.player.runtime().RegisterScene("Assets/Scenes/IntroCutScene.unity", BuildCutScene);
        // An empty scene, there only to replace the cut scene in the row that loads another one.
        w.player.runtime().RegisterScene("Assets/Scenes/Other.unity", [](Scene&) {});
        auto& device = w.player.runtime().device();
        // Fixes the starting value: were it NeverSleep already, the checks below could not tell a
        // hold from no hold.
        ASSERT_EQ(device.sleepTimeout, SleepTimeout::SystemSetting);
        w.player.LoadScene("IntroCutScene");
        w.player.RunFor(1);
        ASSERT_EQ(device.sleepTimeout, SleepTimeout::NeverSleep) << c.what;
        // The test runs no further frame after this, so skipping and switching off must restore
        // the time-out within the call itself.
        c.leave(w);
        EXPECT_EQ(device.sleepTimeout, SleepTimeout::SystemSetting) << c.what;
    }
}

TEST_F(MediaTest, ANestedHoldGivesBackWhatItFound) {
    auto& outer = GameObject::Create("Outer").AddComponent<ScreenSleepGuard>();
    auto& inner = GameObject::Create("Inner").AddComponent<ScreenSleepGuard>();
    auto& device = player.runtime().device();
    outer.Hold();
    // Saves NeverSleep, the value the outer guard has set. The repeated Hold is ignored, so a
    // single Release is enough, and it writes NeverSleep back; only the outer guard holds the
    // system setting.
    inner.Hold();
    inner.Hold();
    inner.Release();
    EXPECT_EQ(device.sleepTimeout, SleepTimeout::NeverSleep) << "the outer hold still stands";
    outer.Release();
    // Finds the guard no longer held and writes nothing.
    outer.Release();
    EXPECT_EQ(device.sleepTimeout, SleepTimeout::SystemSetting);

    // The free functions keep no state of their own, so the caller has to hold the returned value
    // and pass it back.
    int previous = KeepScreenAwake();
    EXPECT_EQ(device.sleepTimeout, SleepTimeout::NeverSleep);
    RestoreScreenSleep(previous);
    EXPECT_EQ(device.sleepTimeout, SleepTimeout::SystemSetting);
}

}  // namespace
