// The splash and the online video scenes on the headless player and its media stand-in:
// where each one leads, when, which link plays, and the screen's sleep setting on every exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "_PROJECT/IntroCutSceneLogic.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/PlayVideo.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/scenes/SplashScene.h"
#include "_PROJECT/tests/SceneFixture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/ScreenSleep.h"
#include "engine/net/FakeTransport.h"
#include "engine/ui/Image.h"

using namespace Quendle::Container;
using Engine::Media::HeadlessMedia;
using ::testing::ElementsAre;
using Kind = HeadlessMedia::StreamScript::Kind;

namespace {

constexpr int kNeverSleep = Engine::Media::SleepTimeout::NeverSleep;
constexpr int kSystemSetting = Engine::Media::SleepTimeout::SystemSetting;

// Played videos and elapsed time come from the headless player, so a test that waits ten seconds
// does so on the player's clock and not on the wall clock.
class VideoScenes : public HubTest::SceneHub {
protected:
    VideoScenes() { StandInForLogin(); }
    double Now() { return Player().runtime().unscaledTime(); }
    int SleepTimeout() { return Player().runtime().device().sleepTimeout; }
    // Sets every played key of the user's current level on stages 1, 3 and 4.
    void PlayEveryGame(int stage, int level) {
        // The key's user part is fixed to "ann", so these flags count only while she is the
        // current user. Stage 3, level 5 gives keys such as "ann.PlayedS3L5WB" and
        // "ann.PlayedS3L5MM_1".
        auto& preferences = Engine::Store::Preferences::Instance();
        for (const char* game : {"WB", "SnS", "SM", "MM_1", "MM_2", "HW"})
            preferences.SetInt(Engine::Format("ann.PlayedS{0}L{1}{2}", stage, level, game), 1);
    }
    // Call this before loading a video scene, which picks its link from the user's stage and
    // level. ActiveStage stays as it was.
    void Playing(int stage, int level) {
        TheUser().Stage = stage;
        TheUser().CurrentLevel = level;
    }
};

// Two clocks compete here: the clip's own end and a five-second watchdog for a clip that shows no
// frame. The 8-second clip proves that the watchdog leaves a playing clip alone, the stalled one
// that it fires.
TEST_F(VideoScenes, TheSplashOpensSignInOnceAtTheClipsEndOrAtFiveSecondsWithoutAFrame) {
    struct Case {
        const char* what;
        // Called after the scene is loaded, as the PlayVideo it alters exists only then, and
        // before the test runs a frame.
        std::function<void(HeadlessMedia&, PlayVideo&)> arrange;
        double opensAt;  // seconds after the scene's start
    } cases[] = {
        {"the shipped clip plays to its end", [](HeadlessMedia&, PlayVideo&) {}, 3},
        {"a clip longer than the watchdog",
         [](HeadlessMedia&, PlayVideo& v) {
             v.clip = std::make_shared<Engine::Assets::VideoClip>(Engine::Assets::VideoClip{kSplashClipKey, 8});
         },
         8},
        {"a clip that never shows a frame", [](HeadlessMedia& m, PlayVideo&) { m.SetVideoStalls(kSplashClipKey); }, 5},
        {"a clip that cannot be opened",
         [](HeadlessMedia& m, PlayVideo&) { m.SetVideoFails(kSplashClipKey, "unsupported codec"); }, 5},
        {"no clip", [](HeadlessMedia&, PlayVideo& v) { v.clip = nullptr; }, 5},
        {"a clip without length", [](HeadlessMedia&, PlayVideo& v) {
             // A length of zero counts as a clip already over: sign-in opens at once, without the
             // watchdog's five seconds.
             v.clip = std::make_shared<Engine::Assets::VideoClip>(Engine::Assets::VideoClip{kSplashClipKey, 0});
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& media = Engine::Media::UseHeadless();
        log_.Clear();
        // Each case ends in the sign-in scene, so the count must start again or the second case
        // would see two openings.
        ClearOpenings();
        ASSERT_NE(Player().LoadScene(Scenes::Splash), nullptr);
        auto* splash = Engine::FindObjectOfType<PlayVideo>();
        ASSERT_NE(splash, nullptr);
        c.arrange(media, *splash);
        const double start = Now();
        ASSERT_TRUE(RunUntilScene(Scenes::Login, 12));
        EXPECT_NEAR(Now() - start, c.opensAt, 0.1);
        // Runs on past the moment the watchdog would fire. The 3-second clip opens sign-in at 3
        // and is followuntil 9, so a watchdog still armed at 5 would open it a second time and
        // fail the count.
        Player().RunFor(6);
        EXPECT_EQ(Openings(Scenes::Login), 1);
    }
}

TEST_F(VideoScenes, TheSplashPictureShowsUntilTheClipPlays) {
    ASSERT_NE(Player().LoadScene(Scenes::Splash), nullptr);
    auto& picture = *Engine::GameObject::Find("SplashImage")->GetComponent<Engine::Ui::Image>();
    auto& video = *Engine::FindObjectOfType<Engine::Media::VideoPlayer>();
    EXPECT_EQ(picture.spriteKey(), kSplashImageKey);
    // The picture is checked before each frame for as long as the clip is not playing, so a gap
    // between picture and film would show.
    while (!video.isPlaying()) {
        EXPECT_TRUE(picture.enabled());
        Player().RunFrame();
        // Ends the loop with a failure if the clip never starts. The time is absolute, which works
        // because the test begins with a new player.
        ASSERT_LT(Now(), 1);
    }
    // The picture may still be on in the frame where the clip starts playing; it must be gone one
    // frame later.
    Player().RunFrame();
    EXPECT_FALSE(picture.enabled());
    EXPECT_FALSE(Engine::FindObjectOfType<PlayVideo>()->splashImageShowing);
}

// A link's name is built from stage, level and a letter, "a" for the intro and "b" for the outro:
// stage 3, level 20 plays "s3l20a" before the games.
TEST_F(VideoScenes, EachLevelsVideoIsTheEntryOfItsStageAndLevelAndThereIsNoneBeyondTheTable) {
    const std::string base = VideoLinks::kPlaceholderBase;
    struct Case {
        const char* scene;
        int stage, level;
        std::vector<std::string> played;
    } cases[] = {
        {Scenes::IntroCut, 3, 20, {base + "s3l20a"}},
        {Scenes::OutroCut, 4, 23, {base + "s4l23b"}},
        {Scenes::IntroCut, 1, 1, {base + "s1l1a"}},
        {Scenes::OutroCut, 2, 14, {base + "s2l14b"}},
        {Scenes::IntroCut, 3, 21, {}},
        {Scenes::OutroCut, 1, 0, {}},
        {Scenes::LevelIntro, 1, 4, {base + "s1_intro"}},
        {Scenes::LevelIntro, 2, 1, {}},  // only stage 1 has an introduction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::Format("{0} {1} {2}", c.scene, c.stage, c.level));
        auto& media = Engine::Media::UseHeadless();
        Playing(c.stage, c.level);
        ASSERT_NE(Player().LoadScene(c.scene), nullptr);
        Player().RunFrames(2);
        // The whole list is compared, so an extra stream fails too. This relies on UseHeadless
        // giving each case an empty list.
        EXPECT_EQ(media.streamsPlayed(), c.played);
        // The stage-1 introduction is left out because without a link it stays where it is, while
        // the cut scenes move on. The conversion to std::string makes this a comparison of text
        // and not of pointers.
        if (c.played.empty() && std::string(c.scene) != Scenes::LevelIntro) {
            EXPECT_NE(ActiveScene(), c.scene) << "a level without a link goes on at once";
        }
    }

    // The settings file replaces links by name.
    VideoLinks::Instance().Apply({{"s3l20a", "https://videos.quendle.example/deployed-s3l20"}, {"s9l1a", "x"}});
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Warning, "The settings name an unknown video link: s9l1a"));
    auto& media = Engine::Media::UseHeadless();
    // The same level as the first case, which played the placeholder link, now has to play the
    // replaced one.
    Playing(3, 20);
    ASSERT_NE(Player().LoadScene(Scenes::IntroCut), nullptr);
    Player().RunFrames(2);
    EXPECT_THAT(media.streamsPlayed(), ElementsAre("https://videos.quendle.example/deployed-s3l20"));
    // The total is 137, checked after Apply: settings replace links and add no names.
    EXPECT_EQ(VideoLinks::Names().size(), 68u + 68u + 1u);
}

TEST_F(VideoScenes, EveryWayOutOfAVideoSceneLeadsOnAndLetsTheScreenSleepAgain) {
    const std::string base = VideoLinks::kPlaceholderBase;
    struct Case {
        const char* what;
        const char* scene;
        int stage, level;
        bool allPlayed;
        HeadlessMedia::StreamScript stream;
        bool skip;          // press the skip button once the video plays
        const char* next;   // the scene that opens
        // The bound is the clip's length plus a little slack, such as 4.2 for 4 seconds. A video
        // not playing after ten seconds is given up, hence 10.2 even where buffering would end at
        // 12.
        double leavesBy;    // seconds after the start, at the latest
    } cases[] = {
        {"intro ends", Scenes::IntroCut, 3, 5, false, {.length = 4}, false, "GameSelectStage3", 4.2},
        {"intro ends, stage 2", Scenes::IntroCut, 2, 5, false, {.length = 4}, false, "SoundSelectScene", 4.2},
        {"intro ends, every game played", Scenes::IntroCut, 3, 5, true, {.length = 4}, false, "OutroCutScene", 4.2},
        {"intro skipped", Scenes::IntroCut, 4, 2, false, {.length = 30}, true, "GameSelectStage4", 1},
        {"intro skipped on stage 2, every game played", Scenes::IntroCut, 2, 8, true, {.length = 30}, true,
         "SoundSelectScene", 1},
        {"intro never plays", Scenes::IntroCut, 1, 3, false, {.kind = Kind::NeverPlays}, false, "GameSelectStage1", 10.2},
        {"intro still buffering at ten seconds", Scenes::IntroCut, 1, 3, false, {.length = 5, .bufferSeconds = 12},
         false, "GameSelectStage1", 10.2},
        {"intro fails to start", Scenes::IntroCut, 3, 5, true, {.kind = Kind::FailsToStart}, false, "OutroCutScene", 0.1},
        {"outro ends", Scenes::OutroCut, 1, 6, true, {.length = 3}, false, "GameSelectStage1", 3.2},
        {"outro ends, stage 2", Scenes::OutroCut, 2, 6, false, {.length = 3}, false, "SoundSelectScene", 3.2},
        {"outro never plays", Scenes::OutroCut, 4, 6, false, {.kind = Kind::NeverPlays}, false, "GameSelectStage4", 10.2},
        {"stage-1 introduction ends", Scenes::LevelIntro, 1, 1, false, {.length = 6}, false, "Stage1LevelSelectScene", 6.2},
        {"stage-1 introduction fails", Scenes::LevelIntro, 1, 1, false, {.kind = Kind::FailsToStart}, false,
         "Stage1LevelSelectScene", 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& media = Engine::Media::UseHeadless();
        // Every link gets the case's stream, so the outro that follows an intro behaves the same
        // way: after an intro that fails to start, the outro fails too and must still lead on.
        for (const auto& name : VideoLinks::Names()) media.SetStream(base + name, c.stream);
        // Drops the played flags of the case before, which would send an intro to the outro. It
        // removes the username as well, so that is set again straight after.
        Engine::Store::Preferences::Instance().DeleteAll();
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", "ann");
        Playing(c.stage, c.level);
        if (c.allPlayed) {
            if (c.stage == 2) {
                // Stage 2 keeps its flags per sound and for four games only, with the sound in the
                // key: "ann.PlayedS2L8S", then the sound, then "WB".
                for (const auto& sound : Settings().allSounds[Engine::Format("level{0}", c.level)])
                    for (const char* game : {"WB", "SnS", "SM", "MM_1"})
                        Engine::Store::Preferences::Instance().SetInt(
                            Engine::Format("ann.PlayedS2L{0}S{1}{2}", c.level, sound, game), 1);
            } else {
                PlayEveryGame(c.stage, c.level);
            }
            // Confirms that the keys written above are the ones the program reads; otherwise a
            // misspelt key would show up later as a wrong next scene.
            ASSERT_TRUE(Settings().CheckIfGamesPlayed());
        }
        // Set before the scene loads, so that the check at the end sees what the scene put back.
        Player().runtime().device().sleepTimeout = kSystemSetting;
        log_.Clear();
        ClearOpenings();
        ASSERT_NE(Player().LoadScene(c.scene), nullptr);
        const double start = Now();
        Player().RunFrame();
        // A stream that fails to start may have left the scene within this first frame, so the
        // cases bounded by 0.1 are not asked to be awake.
        if (c.leavesBy > 0.5) {
            EXPECT_EQ(SleepTimeout(), kNeverSleep) << "awake while the video plays";
        }
        if (c.skip) {
            ASSERT_TRUE(Player().RunUntil([&] { return Engine::FindObjectOfType<IntroCutSceneLogic>()->player->IsPlaying(); }, 2));
            ASSERT_TRUE(input_.Click("SkipButton"));
        }
        ASSERT_TRUE(RunUntilScene(c.next, 15));
        EXPECT_LE(Now() - start, c.leavesBy);
        // Read before another frame runs: when the next scene is the outro, it keeps the screen
        // awake again for its own video.
        EXPECT_EQ(SleepTimeout(), kSystemSetting);
        if (c.next == std::string(Scenes::OutroCut)) {
            // The outro of the same level follows.
            Player().RunFrame();
            // The intro's stream comes earlier in the list, so the last entry is the outro's,
            // "s3l5b" after "s3l5a".
            EXPECT_EQ(media.streamsPlayed().back(), base + Engine::Format("s{0}l{1}b", c.stage, c.level));
            ASSERT_TRUE(Player().RunUntil([&] { return ActiveScene() == Scenes::GameSelect(c.stage); }, 15));
        } else {
            // Twelve more seconds go beyond the ten-second limit counted from the start, so a
            // timer left running after a skip or a normal end would be caught opening a scene
            // again.
            Player().RunFor(12);
            EXPECT_EQ(ActiveScene(), c.next) << "left once";
            EXPECT_EQ(Openings(c.next), 1);
        }
        // The cut scenes neither read nor write the once flags; the maps and the reward screens do.
        EXPECT_FALSE(Engine::Store::Preferences::Instance().HasKey(PlayedFlagKey(LevelVideo::Intro, c.stage, c.level)));
        EXPECT_FALSE(Engine::Store::Preferences::Instance().HasKey(PlayedFlagKey(LevelVideo::Outro, c.stage, c.level)));
    }
}

TEST_F(VideoScenes, AVideoSceneLeftAnotherWayStillLetsTheScreenSleep) {
    for (const char* scene : {Scenes::IntroCut, Scenes::OutroCut, Scenes::LevelIntro}) {
        SCOPED_TRACE(scene);
        Engine::Media::UseHeadless();
        Playing(2, 1);  // the stage-1 introduction plays nothing on stage 2 and never leaves by itself
        Player().runtime().device().sleepTimeout = kSystemSetting;
        ASSERT_NE(Player().LoadScene(scene), nullptr);
        Player().RunFrames(2);
        EXPECT_EQ(SleepTimeout(), kNeverSleep);
        ASSERT_NE(Player().LoadScene(Scenes::Logout), nullptr);
        // No frame runs between the load and this check, so the setting has to be restored while
        // the old scene is being replaced.
        EXPECT_EQ(SleepTimeout(), kSystemSetting);
    }
}

TEST_F(VideoScenes, ASkipPressedAsTheIntroEndsDoesNotReplayItFromThePicker) {
    // The picker's "Replay intro" sits where the intro's Skip is, and the connection is up.
    auto http = std::make_shared<Engine::Http::FakeTransport>();
    Engine::Http::SetDefault(http);
    Network::Settings().overrideBaseUrl = "http://127.0.0.1:9";
    http->Script("http://127.0.0.1:9/api/learner/healthcheck", Engine::Http::FakeReply::Answer(200, "OK"));
    auto& media = Engine::Media::UseHeadless();
    for (const auto& name : VideoLinks::Names()) media.SetStream(VideoLinks::kPlaceholderBase + name, {.length = 3});
    // Stage 2 is used because its intro leads to the sound picker, the scene with the replay
    // button.
    Playing(2, 5);
    ClearOpenings();
    ASSERT_NE(Player().LoadScene(Scenes::IntroCut), nullptr);
    auto* logic = Engine::FindObjectOfType<IntroCutSceneLogic>();
    // Without this wait the next one would be met at once, by a film that has not started yet.
    ASSERT_TRUE(Player().RunUntil([&] { return logic->player->IsPlaying(); }, 2));
    // The point is taken while the intro shows; the later press goes to the screen position and
    // not to a button by name.
    const auto skip = Engine::Ui::ScreenCenter(*Engine::GameObject::Find("SkipButton"));
    // The film ends in this frame: the picker is asked for, the film's last frame still shows.
    ASSERT_TRUE(Player().RunUntil([&] { return !logic->player->IsPlaying(); }, 5));
    // Makes sure the press falls in the narrow gap where the film is over but the intro scene is
    // still active.
    ASSERT_EQ(ActiveScene(), Scenes::IntroCut);
    input_.ClickAt(skip);
    ASSERT_TRUE(RunUntilScene("SoundSelectScene", 2));
    Player().RunFor(2);
    EXPECT_EQ(ActiveScene(), "SoundSelectScene");
    // The one opening is the test's own load of the intro, counted since ClearOpenings.
    EXPECT_EQ(Openings(Scenes::IntroCut), 1) << "the intro is not replayed";
    // A press on the picker once it shows replays it, as asked.
    ASSERT_TRUE(input_.Click("ReplayButton"));
    EXPECT_TRUE(RunUntilScene(Scenes::IntroCut, 2));
}

}  // namespace
