#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/media/tests/MediaFixture.h"

using namespace Engine;
using namespace Engine::Media;
using MediaTests::MediaTest;
using MediaTests::MediaWorld;

namespace {

TEST(AudioTiming, IsPlayingLastsTheClipsLengthInUnscaledTime) {
    struct Case {
        const char* what;
        float timeScale;
        double length;
        bool loop;
        // Frames to run after Play, at 0.1 s each: 9 are 0.9 s, inside a 1 s clip, while 10 reach
        // its length. The looping row runs 35, which is three and a half loops.
        int frames;
        bool playing;
    };
    const Case cases[] = {
        {"within the clip", 1, 1.0, false, 9, true},
        {"at its length", 1, 1.0, false, 10, false},
        {"time scale 0 does not hold the sound", 0, 1.0, false, 10, false},
        {"time scale 0, within the clip", 0, 1.0, false, 9, true},
        {"slow motion does not stretch it", 0.25f, 1.0, false, 10, false},
        {"a looping clip plays on", 1, 1.0, true, 35, true},
        {"an empty clip, in the frame of the call", 1, 0.0, false, 0, true},
        {"an empty clip, a frame later", 1, 0.0, false, 1, false},
    };
    for (const auto& c : cases) {
        MediaWorld w;
        auto& source = GameObject::Create("ZovBottomImage").AddComponent<AudioSource>();
        source.SetClip(MediaWorld::Sound("correct_4.wav", c.length));
        source.loop = c.loop;
        // Set before the first frame, so the whole run is under this scale. The rows with 0 and
        // 0.25 expect the same ends as those with 1.
        w.player.runtime().SetTimeScale(c.timeScale);
        w.player.RunFrame();
        source.Play();
        // Holds for the empty clip too: it counts as playing until a frame has passed, not just
        // until its length of 0 is used up.
        EXPECT_TRUE(source.isPlaying()) << c.what << ": true from the call";
        w.player.RunFrames(c.frames);
        EXPECT_EQ(source.isPlaying(), c.playing) << c.what;
    }
}

TEST_F(MediaTest, PlayRestartsAndRecordsEachPlayWithItsClipAndTime) {
    auto& source = GameObject::Create("Zov").AddComponent<AudioSource>();
    source.SetClip(Sound("instruction.wav", 2.0));
    source.volume = 0.5f;
    // Three frames put the first play at 0.3 s, and fifteen more put the second at 1.8 s, the two
    // times looked for in the records.
    player.RunFrames(3);
    source.Play();
    player.RunFrames(15);
    ASSERT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 1.5, 1e-9);
    source.Play();  // starts over
    // Counted from the first play this would be 3.0 s, past the 2 s clip; counted from the second
    // it is 1.5 s.
    player.RunFrames(15);
    EXPECT_TRUE(source.isPlaying()) << "timed from the second play";

    ASSERT_EQ(media.audioPlays().size(), 2u);
    EXPECT_EQ(media.audioPlays()[0].clip, "instruction.wav");
    EXPECT_EQ(media.audioPlays()[0].object, "Zov");
    EXPECT_FLOAT_EQ(media.audioPlays()[0].volume, 0.5f);
    EXPECT_NEAR(media.audioPlays()[0].at, 0.3, 1e-9);
    EXPECT_NEAR(media.audioPlays()[1].at, 1.8, 1e-9);
    // The second sound is still playing here, so the one stop can only belong to the first.
    EXPECT_EQ(media.audioStops().size(), 1u) << "the replaced sound was stopped";
}

TEST_F(MediaTest, ADisabledOrInactiveSourceDoesNotPlay) {
    GameObject& holder = GameObject::Create("Holder");
    auto& source = holder.AddComponent<AudioSource>();
    source.SetClip(Sound("pop.wav", 5));
    {
        LogCapture log;
        // Each way of being off is tried with the other one on: first a disabled component on an
        // active object, then an enabled component on an inactive object.
        source.SetEnabled(false);
        source.Play();
        EXPECT_FALSE(source.isPlaying());
        EXPECT_TRUE(log.ContainsSubstring("Can not play a disabled audio source")) << log.Dump();
        source.SetEnabled(true);
        holder.SetActive(false);
        source.Play();
        EXPECT_FALSE(source.isPlaying());
        holder.SetActive(true);
    }
    EXPECT_TRUE(media.audioPlays().empty());
}

TEST_F(MediaTest, APausedSoundHoldsItsPlaceAndUnpausedPlaysOutTheRestOfItsLength) {
    auto& source = GameObject::Create("Zov").AddComponent<AudioSource>();
    source.SetClip(Sound("instruction.wav", 1.0));
    player.RunFrame();
    source.Pause();  // nothing plays: nothing to hold
    EXPECT_FALSE(source.isPaused());
    source.Play();
    player.RunFrames(4);
    source.Pause();
    EXPECT_TRUE(source.isPaused());
    EXPECT_FALSE(source.isPlaying());
    player.RunFrames(30);  // longer than the clip
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4, 1e-9) << "its time stands while paused";
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    player.RunFrames(5);
    EXPECT_TRUE(source.isPlaying()) << "0.9 s of the clip heard";
    EXPECT_NEAR(source.time(), 0.9, 1e-9);
    player.RunFrames(1);
    EXPECT_FALSE(source.isPlaying()) << "the whole clip heard";
    const std::int64_t id = source.GetInstanceID();
    EXPECT_EQ(media.audioPauses(), std::vector<std::int64_t>{id});
    EXPECT_EQ(media.audioResumes(), std::vector<std::int64_t>{id});

    // A pause ended by Stop or Play: the held sound is stopped, or replaced by the clip anew.
    source.Play();
    source.Pause();
    source.Stop();
    EXPECT_FALSE(source.isPaused());
    EXPECT_EQ(media.audioStops().back(), id);
    source.Play();
    source.Pause();
    source.Play();
    EXPECT_FALSE(source.isPaused());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0, 1e-9);
}

TEST(AudioStops, WhenTheSourceIsStoppedDisabledDeactivatedDestroyedOrGivenAnotherClip) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> end;
    };
    const Case cases[] = {
        {"stop", [](AudioSource& s) { s.Stop(); }},
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"object destroyed", [](AudioSource& s) { DestroyImmediate(&s.gameObject()); }},
        {"another clip set", [](AudioSource& s) { s.SetClip(MediaWorld::Sound("other.wav", 1)); }},
    };
    for (const auto& c : cases) {
        MediaWorld w;
        auto& s = GameObject::Create("Source").AddComponent<AudioSource>();
        s.SetClip(MediaWorld::Sound("pop.wav", 5));
        s.Play();
        // Read before c.end, because one row destroys the source and s must not be touched after
        // that.
        std::int64_t id = s.GetInstanceID();
        c.end(s);
        // Comparing the whole list also catches a repeated stop, such as one from disabling and
        // another from destroying.
        EXPECT_EQ(w.media.audioStops(), std::vector<std::int64_t>{id}) << c.what;
    }
}

}  // namespace
