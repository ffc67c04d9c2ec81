// Sounds and Symbols' play scene, played with the pointer on virtual time: the bubble field,
// taps and holds, right and wrong pops, the tube, the tutorial, pause, the level's end and the
// hand-over to the hub.
#include <gmock/gmock.h>

#include <set>

#include "Submodules/QDL_SnS/tests/PlayFixture.h"
#include "_PROJECT/tests/FromTheGameMenu.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ScreenSleep.h"
#include "engine/physics/Physics2D.h"

using namespace Quendle::SoundsAndSymbols;
using namespace SoundsAndSymbolsTests;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Gives the signed-in user a role, as an offline sign-in from the stored record does.
void SetRole(Quendle::Container::User& user, const std::string& role) {
    // The stored record carries a single stage number, so both stages are read before the call and
    // written back after it. The case with Stage 2 and ActiveStage 3 in the last-pop test depends
    // on the two staying different.
    int stage = user.Stage, active = user.ActiveStage;
    user.newUserFromLocalData(Quendle::Container::Models::UserData(user.Username, role, stage, 11));
    user.Stage = stage;
    user.ActiveStage = active;
    user.SetToken("tok");
}

// Positions are relative to the parent, so the numbers expected below are in the play canvas's
// units for field bubbles and in the tube's units for tube bubbles.
Engine::Vector3 Local(const Engine::GameObject& o) { return o.transform().localPosition(); }

TEST_F(PlayTest, TheFirstRowComesAlongTheTopThenABubbleEveryThreeSecondsFromTheBottom) {
    // The arguments are the stage, the active stage and the level, as the case tables further down
    // pass them; a fourth one gives the sound.
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    // The count goes up when a bubble is requested, before its object exists. That is why it
    // already reads 6 here while the objects are looked for one frame later.
    EXPECT_EQ(main.numBubbles, 6) << "the first row is requested with the first question";
    EXPECT_EQ(main.nextBubbleTime, 3.0f);
    // The row arrives in the next frame, at its places (the field has only just begun to move it).
    Player().RunFrame();
    auto row = Bubbles();
    ASSERT_EQ(row.size(), 6u);
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The six places are 80 apart: -210, -130, -50, 30, 110 and 190. The tolerance is wider in
        // y than in x because the field may already have moved the row a little.
        EXPECT_NEAR(Local(*row[i]).x, -210.0f + 80.0f * static_cast<float>(i), 1.0f);
        EXPECT_NEAR(Local(*row[i]).y, 259.0f, 3.0f);
        EXPECT_EQ(row[i]->parent(), main.canvas.Get());
    }
    // Timed bubbles: one each 3 seconds, made at y -300 and x within 200 of the middle.
    const double start = Player().runtime().time();
    // Holds the seconds from start to each of the next three spawns, noticed by numBubbles going
    // up.
    std::vector<double> spawned;
    int counted = main.numBubbles;
    // The 20 seconds bound the loop, so a field that stops spawning ends in the size check below
    // instead of hanging the run.
    while (spawned.size() < 3 && Player().runtime().time() - start < 20) {
        Player().RunFrame();
        if (main.numBubbles > counted) {
            spawned.push_back(Player().runtime().time() - start);
            counted = main.numBubbles;
            // One more frame lets the requested bubble become an object. Without it, the last
            // entry of Bubbles() would still be the previous bubble.
            Player().RunFrame();
            auto* newest = Bubbles().back();
            EXPECT_NEAR(Local(*newest).y, -300.0f, 3.0f);
            EXPECT_LE(std::abs(Local(*newest).x), 201.0f);
        }
    }
    ASSERT_EQ(spawned.size(), 3u);
    // Only the gaps between spawns are compared with 3 seconds. The time to the first one depends
    // on how far the timer had run when start was read.
    EXPECT_NEAR(spawned[1] - spawned[0], 3.0, 0.05);
    EXPECT_NEAR(spawned[2] - spawned[1], 3.0, 0.05);
}

TEST_F(PlayTest, SpawningSlowsPastTwentyTwoBubblesAndStopsWhenTheFieldIsFull) {
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    // The interval grows by 0.05 s for each bubble past 22, counting the one just spawned. With 22
    // before, the spawn makes 23 and gives 3 + 0.05 = 3.05; with 31 before, it makes 32 and gives
    // 3 + 10 * 0.05 = 3.5.
    struct Case {
        int before;     // bubbles counted before the spawn
        float interval;  // the next interval
    } cases[] = {{20, 3.0f}, {21, 3.0f}, {22, 3.05f}, {31, 3.5f}};
    for (const auto& c : cases) {
        main.numBubbles = c.before;
        // Spawning is called directly, with the count written by hand, so each interval is checked
        // without playing the field up to that size.
        main.SpawnTimedBubble();
        EXPECT_FLOAT_EQ(main.bubbleTimer, c.interval) << c.before;
    }
    // Left alone, the field fills to 33 bubbles once, and they all stay inside it.
    Player().RunFor(1);
    // The cases left a made-up count behind. It is set to the bubbles really on the field, after a
    // second in which the requested ones arrive, or the count would reach 33 long before the field
    // does.
    main.numBubbles = static_cast<int>(Bubbles().size());
    main.bubbleTimer = main.nextBubbleTime;
    Player().RunUntil([&] { return main.numBubbles >= 33; }, 120);
    // Ten seconds is more than two of the slowed intervals, so a 34th bubble would have shown up
    // by now.
    Player().RunFor(10);
    EXPECT_EQ(main.numBubbles, 33);
    EXPECT_EQ(Bubbles().size(), 33u);
    // The field has been full for ten seconds by this point, so this also shows that filling up is
    // counted once and not again for each frame it stays full.
    EXPECT_EQ(main.saveScore->levelScore.times_screen_filled, 1);
    for (auto* b : Bubbles()) {
        auto p = Local(*b);
        EXPECT_TRUE(std::abs(p.x) < 275 && p.y > -385 && p.y < 345) << b->name() << " at " << p.x << ", " << p.y;
    }
}

TEST_F(PlayTest, ABubbleOfACorrectCodeIsForcedOnlyWhenNoneIsOnScreen) {
    SignIn(1, 1, 2);
    // At the first question nothing is on screen: one of the first two bubbles to arrive is correct.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // The generator is seeded before the scene loads, so the choices made while the first row
        // is set up come from this seed. Five seeds give both outcomes a chance to appear.
        Player().runtime().random().Seed(seed);
        auto& main = OpenLevel();
        // numUntilAnswer is the number of bubbles still to come before the forced correct one: 0
        // makes it the first of the row, 1 the second.
        EXPECT_GE(main.numUntilAnswer, 0);
        EXPECT_LE(main.numUntilAnswer, 1);
        Player().RunFrame();
        auto row = Bubbles();
        ASSERT_GE(row.size(), 2u);
        EXPECT_TRUE(IsCorrect(*row[0]) || IsCorrect(*row[1]));
    }
    // Fetched again because each OpenLevel loads the scene anew, and the controller of an earlier
    // pass is gone.
    auto& main = Ctl();
    struct Case {
        const char* name;
        bool correctOnScreen;
        int counted;
        int forcedAtMost;  // numUntilAnswer afterwards lies in [0, forcedAtMost]; -1: unchanged
    } cases[] = {{"a correct bubble floats already", true, 10, -1},
                 {"32 counted: the very next bubble", false, 32, 0},
                 {"few counted: one of the next two", false, 10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bubble's code is taken from its name, so renaming is enough to rig the field. When no
        // correct bubble may be there, each correct one becomes "Bubble_zz", which answers
        // nothing; in the other case the names are left as they are.
        for (auto* b : Bubbles())
            if (IsCorrect(*b) != c.correctOnScreen) b->SetName(c.correctOnScreen ? b->name() : "Bubble_zz");
        // Chance may have put no correct bubble on the field, so the first one is given the first
        // correct code.
        if (c.correctOnScreen && !FindBubble(true)) Bubbles().front()->SetName("Bubble_" + main.correctAnswers->front());
        main.numBubbles = c.counted;
        // No draw gives -7, so finding it afterwards proves that the value was left alone, and
        // finding 0 or 1 proves that it was set.
        main.numUntilAnswer = -7;
        main.CheckForAnswer();
        if (c.forcedAtMost < 0) EXPECT_EQ(main.numUntilAnswer, -7);
        else {
            EXPECT_GE(main.numUntilAnswer, 0);
            // The field is full at 33. With 32 counted only one place is left, so the correct
            // bubble has to be the very next one; with 10 counted it may also be the one after.
            EXPECT_LE(main.numUntilAnswer, c.forcedAtMost);
        }
    }
}

TEST_F(PlayTest, ATapPlaysTheBubblesSoundAndAHoldPopsIt) {
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    auto* wrong = WaitForBubble(false);
    ASSERT_NE(wrong, nullptr);
    // The code is copied now because the comparisons come after the tap, when more frames have
    // run.
    std::string code = Main::CodeOf(*wrong);
    // Tap keeps the finger down for 0.3 s and Pop for 0.6 s. The hold that pops a bubble lies
    // between the two, so changing either helper can turn one gesture into the other.
    Tap(*wrong);
    Player().RunUntil([&] { return !main.bubbleActive; }, 5);
    EXPECT_THAT(main.saveScore->levelScore.sounds_played, ElementsAre(code));
    EXPECT_THAT(ClipsPlayed(), Contains(*JSONReader::GetSoundString(code)));
    EXPECT_FALSE(main.saveScore->questionScore.bubble_codes.size()) << "hearing is not a wrong pop";

    // While one bubble is held, a touch on another is ignored.
    auto* held = WaitForBubble(false);
    // The second bubble is a correct one on purpose: a successful pop would destroy it, whereas a
    // wrong bubble stays on the field either way and would prove nothing.
    auto* other = FindBubble(true);
    ASSERT_TRUE(held && other);
    Engine::Vector2 at = Engine::Ui::ScreenCenter(*held);
    input_.Down(at);
    Player().RunFor(0.1);
    // The reference turns false once its object is destroyed, so it can be asked after the pop,
    // when a plain pointer might dangle.
    Engine::Ref<Engine::GameObject> otherRef(other);
    Pop(*other);
    EXPECT_TRUE(otherRef) << "the second touch did not pop";
    input_.Up(at);
    // The first finger was down for about 0.7 s in all, long enough to count as a wrong pop of the
    // held bubble. These two seconds let that run its course before the next part.
    Player().RunFor(2);

    // A hold pops: a correct bubble goes, with its sound, and nothing is recorded as heard.
    auto* right = WaitForBubble(true);
    ASSERT_NE(right, nullptr);
    Engine::Ref<Engine::GameObject> rightRef(right);
    // Compared by size rather than with an empty list, since the tap at the start of the test has
    // already put one sound there.
    const auto heard = main.saveScore->levelScore.sounds_played.size();
    const int counted = main.numBubbles;
    Pop(*right);
    Player().RunUntil([&] { return !rightRef; }, 5);
    EXPECT_FALSE(rightRef);
    EXPECT_EQ(main.saveScore->levelScore.sounds_played.size(), heard);
    EXPECT_EQ(main.saveScore->levelScore.questions.size(), 1u);
    // The wrong pop of the held bubble earlier does not use this clip, so a single play belongs to
    // the correct bubble.
    EXPECT_EQ(TimesPlayed("bubblepop.wav"), 1);
    // The pop takes one off the count, but a timed bubble may arrive while the test waits, so an
    // unchanged count is accepted too.
    EXPECT_LE(main.numBubbles, counted);
}

TEST_F(PlayTest, AWrongPopShakesAndCountsTwiceAtMostAndARightOneFillsTheTube) {
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    // The device's counter is read first and only the difference is checked, so earlier vibrations
    // do not matter.
    const int vibrations = Player().runtime().device().vibrations;
    std::vector<std::string> wrongCodes;
    // Three wrong pops are one more than the score takes in, which is what shows the limit of two.
    for (int i = 0; i < 3; ++i) {
        auto* wrong = WaitForBubble(false);
        ASSERT_NE(wrong, nullptr);
        wrongCodes.push_back(Main::CodeOf(*wrong));
        Engine::Ref<Engine::GameObject> ref(wrong);
        Pop(*wrong);
        EXPECT_TRUE(ref) << "a wrong bubble stays";
    }
    Player().RunUntil([&] { return !main.zovActive; }, 5);
    EXPECT_EQ(TimesPlayed("incorrect.wav"), 3);
    EXPECT_EQ(Player().runtime().device().vibrations - vibrations, 3);
    // Two lists are kept: incorrectBubbles has each wrong pop of the question in order, while
    // bubble_codes, the one that is recorded, stops after the first two.
    EXPECT_EQ(main.saveScore->incorrectBubbles, wrongCodes);
    EXPECT_EQ(main.saveScore->questionScore.bubble_codes,
              (std::vector<std::string>{wrongCodes[0], wrongCodes[1]}));

    ASSERT_TRUE(AnswerQuestion());
    Player().RunUntil([&] { return main.saveScore->levelScore.questions.size() == 1; }, 5);
    // A question is worth 2 points less one for each recorded wrong pop, so 2 - 2 = 0; the third
    // wrong pop does not take it below zero.
    EXPECT_EQ(main.saveScore->levelScore.questions[0].question_score, 0);
    // The tube bubble waits at the tube's mouth for its animation, then drops to the bottom.
    auto* tube = main.progressBar.Get();
    // The wait also requires the newest child to have the tube bubble's name, so another child of
    // the tube is not mistaken for it.
    ASSERT_TRUE(Player().RunUntil([&] { return !tube->children().empty() && tube->children().back()->name() == "ProgressBubble(Clone)"; }, 5));
    auto* drop = tube->children().back();
    EXPECT_NEAR(Local(*drop).y, 60, 1);
    Player().RunFor(3);
    // The drop started at y 60. Lying between -380 and -300 three seconds later means that it fell
    // the length of the tube and was stopped at the bottom.
    EXPECT_LT(Local(*drop).y, -300) << "it fell into the tube";
    EXPECT_GT(Local(*drop).y, -380);
}

TEST_F(PlayTest, ThePromptSpeaksTheCodeThenItsTailOneClipAtATime) {
    struct Case {
        // The question's audio field, from which the tail after the code's own sound is chosen.
        // Fixed phrases map to one clip; other text is split at "_", so "sh" and "sh_x" both end
        // in the sound "sh", while "a_b_c" names no sound and "" adds no tail at all.
        std::string audio;
        std::vector<std::string> tail;
    } cases[] = {{"end of clap", {"question_sounds/at the end of a clap.mp3"}},
                 {"end of word", {"question_sounds/at the end of words.mp3"}},
                 {"middle of word", {"question_sounds/in the middle of words.mp3"}},
                 {"followed by t", {"question_sounds/in the middle of words followed by t.mp3"}},
                 {"sh", {"question_sounds/in.mp3", "sh"}},
                 {"sh_x", {"question_sounds/in.mp3", "sh"}},
                 {"a_b_c", {"question_sounds/in.mp3"}},
                 {"", {}}};
    SignIn(1, 1, 2);
    OpenLevel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.audio);
        JsonQuestion q;
        q.answer_code = {"s"};
        q.question_audio = c.audio;
        // Each prompt begins with the sound of the answer code, here "s", whatever the audio field
        // holds.
        std::vector<std::string> expected{*JSONReader::GetSoundString("s")};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        std::string note;
        EXPECT_EQ(Main::PromptClips(q, &note), expected);
        // The note is filled only for "a_b_c", the one text whose form is not understood; the
        // other rows must leave it empty.
        EXPECT_EQ(note.empty(), c.audio != "a_b_c");
    }
    // Two lists asked for at once are spoken one after the other, and a clip that is missing
    // is skipped.
    auto& main = Ctl();
    // The opening prompt has to be over first, or its clips would be mixed into the ones counted
    // from here.
    Player().RunUntil([&] { return Quiet(); }, 10);
    const auto before = ClipsPlayed().size();
    main.StartRoutine(main.playAudio({"bubblepop.wav", "no/such/clip.wav"}));
    main.StartRoutine(main.playAudio({"incorrect.wav"}));
    Player().RunFor(3);
    auto clips = ClipsPlayed();
    // Three clips were asked for and two were played: the missing one leaves no entry and does not
    // keep the second list from its turn.
    ASSERT_EQ(clips.size(), before + 2);
    EXPECT_EQ(clips[before], "bubblepop.wav");
    EXPECT_EQ(clips[before + 1], "incorrect.wav");
    // Had both lists started together, the two times would be almost equal. The small allowance
    // only covers rounding.
    EXPECT_GE(media_.audioPlays()[before + 1].at - media_.audioPlays()[before].at, 0.3 - 1e-6);
    EXPECT_FALSE(main.zovActive);
}

TEST_F(PlayTest, ReplayDuringThePromptIsIgnoredAndPauseHoldsTheField) {
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    EXPECT_TRUE(input_.Click("ReplayButton"));  // the prompt is still speaking
    // The click reached the button, as its result shows, but a replay asked for during the prompt
    // is neither spoken nor counted.
    EXPECT_EQ(main.saveScore->levelScore.times_instruction_played, 0);
    Player().RunUntil([&] { return Quiet(); }, 10);
    EXPECT_TRUE(input_.Click("ReplayButton"));
    EXPECT_EQ(main.saveScore->levelScore.times_instruction_played, 1);
    Player().RunUntil([&] { return Quiet(); }, 10);

    EXPECT_TRUE(input_.Click("PauseButton"));
    EXPECT_TRUE(input_.IsShown("PausePanel"));
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    const int counted = main.numBubbles;
    auto* bubble = Bubbles().front();
    auto at = Local(*bubble);
    // At one bubble each 3 seconds, ten seconds of running play would have brought at least three
    // more.
    Player().RunFor(10);
    EXPECT_EQ(main.numBubbles, counted) << "no spawning while paused";
    EXPECT_EQ(Local(*bubble).y, at.y) << "nothing floats";
    // The stopwatch for the answer stands still as well, so a pause does not lengthen the recorded
    // time to answer.
    EXPECT_FALSE(main.saveScore->bubblePoppedTimer.IsRunning());
    EXPECT_TRUE(input_.Click("PlayButton"));
    EXPECT_FALSE(input_.IsShown("PausePanel"));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // Four seconds covers a full interval of 3, so at least one bubble must come wherever the
    // timer stood at the pause.
    Player().RunFor(4);
    EXPECT_GT(main.numBubbles, counted);

    // Home from the pause panel leaves for the game menu with play time running again.
    EXPECT_TRUE(input_.Click("PauseButton"));
    EXPECT_TRUE(input_.Click("HomeButton"));
    EXPECT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 2));
    // The time scale belongs to the whole runtime and not to the scene. Leaving from the pause
    // panel without setting it back would freeze the menu too.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(PlayTest, ASoundUnderThePauseOrTheHelpFilmIsHeldAndPlaysOutWhenPlayGoesOn) {
    struct Case {
        const char* name;
        bool pause, film;
    } cases[] = {{"the pause panel", true, false}, {"the help film", false, true}, {"a film over the pause", true, true}};
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    auto& zov = *main.zovAudio;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Player().RunUntil([] { return Quiet() && !Bubbles().empty(); }, 15));
        Tap(*Bubbles().front());  // its sound begins
        ASSERT_TRUE(Player().RunUntil([&] { return zov.isPlaying(); }, 2));
        const double length = zov.clipLength();
        // The number of plays so far. It must be the same at the end, which tells a clip carried
        // on from a clip started again.
        const std::size_t plays = media_.audioPlays().size();

        if (c.pause) {
            ASSERT_TRUE(input_.Click("PauseButton"));
        }
        if (c.film) {
            if (c.pause) {
                // Started as a routine rather than by the help button, so that the film opens
                // while the pause panel is already up.
                main.StartRoutine(main.playTutorial());  // as a level's first prompt would
            } else {
                ASSERT_TRUE(input_.Click("TutorialButton"));
            }
            ASSERT_TRUE(main.tutorialPanel->activeSelf());
        }
        ASSERT_TRUE(zov.isPaused());
        const double heard = zov.time();
        // Enough of the clip must be left when it is held; otherwise silence later on could just
        // mean that it had ended.
        ASSERT_GT(length - heard, 0.1);
        Player().RunFor(2);  // well past the clip's end (and within the film's length)
        EXPECT_FALSE(zov.isPlaying()) << "silent while held";
        EXPECT_NEAR(zov.time(), heard, 1e-9);
        if (c.film) {
            ASSERT_TRUE(input_.Click("SkipButton"));
            ASSERT_TRUE(Player().RunUntil([&] { return !main.tutorialPanel->activeSelf(); }, 2));
            // Two things can hold the sound. Ending the film releases only its own hold: with the
            // film alone the clip goes on at once, with the pause beneath it the clip stays held
            // until PlayButton.
            EXPECT_EQ(zov.isPaused(), c.pause) << "the film's end gives back what was there before it";
        }
        if (c.pause) {
            Player().RunFor(1);
            EXPECT_TRUE(zov.isPaused()) << "still held under the pause";
            ASSERT_TRUE(input_.Click("PlayButton"));
        }
        ASSERT_TRUE(zov.isPlaying()) << "carried on where it was";
        const double resumedAt = zov.time();
        EXPECT_NEAR(resumedAt, heard, 0.02);
        const double from = Player().runtime().unscaledTime();
        ASSERT_TRUE(Player().RunUntil([&] { return !zov.isPlaying(); }, 5));
        // Measured in real time from the moment the clip goes on. For a clip of 1 s held at 0.4 s,
        // about 0.6 s must remain; a restart would take the whole second.
        EXPECT_NEAR(Player().runtime().unscaledTime() - from, length - resumedAt, 0.02) << "the rest of it, not all again";
        EXPECT_EQ(media_.audioPlays().size(), plays) << "no clip started over";
        // The clip list must be finished before the next case, which needs a quiet field to tap
        // in.
        ASSERT_TRUE(Player().RunUntil([&] { return !main.zovActive; }, 2));
    }
}

TEST_F(PlayTest, TheTutorialPlaysBeforeTheFirstPromptOfALevelOneOncePerDevice) {
    struct Case {
        const char* name;
        int level;
        bool keySet;
        bool shown;
    } cases[] = {{"level 1, never shown", 1, false, true}, {"level 1, shown before", 1, true, false},
                 {"level 2", 2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture sets this key for all play tests, so each case has to set or delete it for
        // itself.
        if (c.keySet) Prefs().SetInt("SnSTutorialPlayed", 1);
        else Prefs().DeleteKey("SnSTutorialPlayed");
        SignIn(1, 1, c.level);
        // The scene is loaded directly because OpenLevel would run on until the first question is
        // asked, and by then the film would be over.
        Player().LoadScene(MainScenePath());
        // In the cases without a film, this wait runs its full 5 seconds and gives false, which is
        // the expected result there.
        bool shown = Player().RunUntil([] { return Controller() && Controller()->tutorialPanel->activeSelf(); }, 5);
        EXPECT_EQ(shown, c.shown);
        if (shown) {
            EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
            EXPECT_EQ(Player().runtime().device().sleepTimeout, Engine::Media::SleepTimeout::NeverSleep);
            EXPECT_TRUE(input_.IsShown("SkipButton"));
            // The key is not written while the film is still showing, only by the time the prompt
            // is over, as the check at the end of the loop shows.
            EXPECT_FALSE(Prefs().HasKey("SnSTutorialPlayed"));
            // The video ends by itself; the level goes on.
            EXPECT_TRUE(Player().RunUntil([] { return !Controller()->tutorialPanel->activeSelf(); }, 10));
            EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
            EXPECT_EQ(Player().runtime().device().sleepTimeout, Engine::Media::SleepTimeout::SystemSetting);
        }
        Player().RunUntil([] { return Quiet(); }, 10);
        // The key ends as 1 in both level 1 cases, written by the film or set before. For level 2
        // without the key it stays unset and reads as 0, so the film is still due at level 1.
        EXPECT_EQ(Prefs().GetInt("SnSTutorialPlayed"), c.level == 1 || c.keySet ? 1 : 0);
    }
    // The help button shows it again and counts it; skip ends it.
    EXPECT_TRUE(input_.Click("TutorialButton"));
    EXPECT_FALSE(input_.IsShown("Gumball"));
    EXPECT_TRUE(input_.Click("SkipButton"));
    EXPECT_TRUE(Player().RunUntil([] { return !Controller()->tutorialPanel->activeSelf(); }, 2));
    EXPECT_TRUE(input_.IsShown("Gumball"));
    // The scene still open is the level 2 one, which showed no film by itself, so the single count
    // comes from the help button.
    EXPECT_EQ(Ctl().saveScore->levelScore.times_help_played, 1);
}

TEST_F(PlayTest, TheLastPopSavesAndLeavesForTheRewardSceneOrTheEndScreen) {
    struct Case {
        const char* name;
        int stage, activeStage;
        bool teacher;
        std::string sound;
        std::string scene;
        // The preference name is built from the user, stage and level, with "S" and the sound put
        // in when one is chosen: stage 2, level 1, sound "sh" gives "S2L1Ssh".
        std::string playedKey;
    } cases[] = {
        {"a learner on her own stage", 1, 1, false, "", "RewardScene", "amy.PlayedS1L2SnS"},
        {"a teacher", 1, 1, true, "", "GameEndScreen", "amy.PlayedS1L2SnS"},
        {"a learner on another stage than hers", 2, 3, false, "sh", "GameEndScreen", "amy.PlayedS2L1SshSnS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& user = SignIn(c.stage, c.activeStage, c.stage == 2 ? 1 : 2, c.sound);
        // The role is set after signing in and before the level opens, so the whole level is
        // played under it.
        SetRole(user, c.teacher ? "Teacher" : "Learner");
        // Forgets the scenes opened in the case before, so that the count of 1 below belongs to
        // this one.
        openings_.Clear();
        OpenLevel();
        const int questions = static_cast<int>(JSONReader::Questions().size());
        // One answer per question: a question asked twice or skipped would change the number.
        EXPECT_EQ(PlayToTheEnd(), questions);
        // The limit leaves room for the five-second celebration that stands before the end screen.
        ASSERT_TRUE(Player().RunUntil([&] { return ActiveScene() == c.scene; }, 10)) << ActiveScene();
        EXPECT_EQ(openings_(c.scene), 1);
        EXPECT_EQ(Prefs().GetInt(c.playedKey), 1);
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "SnS");
        // No wrong pop was made, so each question earns its full 2 points and the level gets 4.
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().SnSLevelScore, 4);
        Http().ClearRequests();
    }
}

TEST_F(PlayTest, HomePressedAfterTheLastPopLosesNothingOfTheLevel) {
    struct Case {
        const char* name;
        int stage, activeStage, level;
        std::string sound;
        std::string scene;
        std::string playedKey;
        bool celebration;  // Home is pressed during the end screen's celebration, else during the pop
    } cases[] = {
        {"a learner on her own stage, during the last pop", 1, 1, 2, "", "RewardScene", "amy.PlayedS1L2SnS", false},
        {"a learner on another stage, during the celebration", 2, 3, 1, "sh", "GameEndScreen", "amy.PlayedS2L1SshSnS",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignIn(c.stage, c.activeStage, c.level, c.sound);
        openings_.Clear();
        Http().ClearRequests();
        // The learner's folder is emptied so that the one score file counted below can only come
        // from this case.
        fs::remove_all(Data() / "amy");
        auto& hub = Quendle::Container::GlobalData::Instance();
        // Values that this level would not leave behind, so the checks after Home prove that its
        // own result was written.
        hub.LastPlayedGame = "WB";
        hub.SnSLevelScore = 0;
        OpenLevel();
        const int questions = static_cast<int>(JSONReader::Questions().size());
        // Stops one short of the end: with 5 questions, i runs from 0 to 3. The last bubble is
        // popped by hand so that Home can be pressed right after it.
        for (int i = 0; i + 1 < questions; ++i) ASSERT_TRUE(AnswerQuestion()) << i;
        auto* last = WaitForBubble(true);
        ASSERT_NE(last, nullptr);
        Pop(*last);
        if (c.celebration) {
            ASSERT_TRUE(Player().RunUntil([&] {
                // The celebration is found as a root object of the scene whose name begins with
                // the stage, such as "Stage2_" for stage 2.
                for (auto* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
                    if (root->name().rfind(Engine::Format("Stage{0}_", c.stage), 0) == 0) return true;
                return false;
            }, 5));
        }
        EXPECT_EQ(ActiveScene(), "SnSMainScene");
        ASSERT_TRUE(input_.Click("HomeButton"));
        Player().RunFrames(3);
        EXPECT_EQ(ActiveScene(), "SnSMainScene") << "Home is held off until the hand-over";
        // These checks run while the play scene is still up, so the played mark, the hub's values
        // and the score file must all be written before the scene changes, not by the change
        // itself.
        EXPECT_EQ(Prefs().GetInt(c.playedKey), 1);
        EXPECT_EQ(hub.LastPlayedGame, "SnS");
        EXPECT_EQ(hub.SnSLevelScore, 4);
        int files = 0;
        for (const auto& entry : fs::directory_iterator(Data() / "amy"))
            files += entry.path().filename().string().rfind("SoundsAndSymbolsScore_", 0) == 0;
        EXPECT_EQ(files, 1);
        const auto uploads = PostsTo("/api/learner/gameScore");
        // The upload is checked only where the learner plays her own active stage; the other case
        // says nothing about it.
        if (c.stage == c.activeStage) {
            ASSERT_EQ(uploads.size(), 1u);
            EXPECT_EQ(QuendleTest::FormFields(uploads[0])["game_score"], "4");
        }

        ASSERT_TRUE(Player().RunUntil([&] { return ActiveScene() == c.scene; }, 10)) << ActiveScene();
        // Being held off also means being dropped: the press must not open the game menu later, in
        // place of or before the expected scene.
        EXPECT_EQ(openings_(Engine::Format("GameSelectStage{0}", c.stage)), 0);
    }
}

TEST_F(PlayTest, ADocumentThatCannotBeReadGoesBackToTheMenuWithTheGamesError) {
    auto& store = Engine::Assets::Store::Instance();
    const auto sample = store.ContentRoot();
    // The documents are damaged in a private copy, so the sample content other tests read is never
    // touched. Only this game's folder is copied.
    const auto root = Temp() / "content";
    const fs::path folder = "Assets/Submodules/QDL_SnS";
    fs::create_directories(root / folder);
    fs::copy(sample / folder, root / folder, fs::copy_options::recursive);
    const fs::path documents = root / folder / "Addressable_Resources/JSONFiles";
    struct Case {
        const char* document;
        const char* text;  // the document's new content; none: the document is gone
        const char* error;
    } cases[] = {
        {"questions_stage1.json", "{\"stage\": 1, \"levels\": [", "The questions document of stage 1 cannot be read"},
        {"questions_stage1.json", nullptr, "Failed to load json stage file"},
        {"answers_stage1.json", "[\"no\", \"keys\"]", "The answers document of stage 1 cannot be read"},
        {"answers_stage1.json", nullptr, "Failed to load json stage file"},
    };
    store.SetContentRoot(root);
    Engine::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.document) + (c.text ? ": unreadable" : ": missing"));
        SignIn(1, 1, 2);
        // A leftover from another game, which must have been cleared when the level gives up.
        Quendle::Container::GlobalData::Instance().LastPlayedGame = "WB";
        // Kept so that the document can be put back at the end of the pass; each case then damages
        // exactly one document.
        const std::string original = QuendleTest::Slurp(documents / c.document);
        if (c.text) QuendleTest::Spit(documents / c.document, c.text);
        else fs::remove(documents / c.document);
        log.Clear();
        openings_.Clear();
        Player().LoadScene(MainScenePath());
        EXPECT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 5)) << log.Dump();
        EXPECT_TRUE(log.ContainsSubstring(c.error)) << log.Dump();
        EXPECT_TRUE(log.ContainsSubstring("Sounds and Symbols cannot play stage 1 level 2")) << log.Dump();
        EXPECT_EQ(openings_("GameSelectStage1"), 1);
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "");
        // No folder for the learner and no upload: a level that could not start must leave no
        // score, neither on the device nor at the back-end.
        EXPECT_FALSE(fs::exists(Data() / "amy"));
        EXPECT_TRUE(PostsTo("/api/learner/gameScore").empty());
        QuendleTest::Spit(documents / c.document, original);
    }
    // The store is shared by the whole process, and the copied folder is temporary, so the sample
    // root has to be set again for later tests.
    store.SetContentRoot(sample);
}

TEST_F(PlayTest, TheEndScreensCelebrationIsOneOfItsStagesTenAndStandsFiveSeconds) {
    SignIn(3, 3, 2);
    JSONReader::ResetForTests();
    // A controller that does not set a level up: only its celebration runs.
    auto& main = Engine::GameObject::Create("Controller").AddComponent<Main>();
    // Disabled before the first frame runs, so the controller's own set-up does not look for a
    // level that has been reset.
    main.SetEnabled(false);
    std::set<std::string> drawn;
    // There are ten keys for a stage: 2 + 2 + 3 + 3. If they are equally likely, the chance that
    // 400 draws miss one is about 10 * 0.9^400, far below one in a billion. Comparing whole sets
    // also catches a name that is not in the list.
    for (int i = 0; i < 400; ++i) drawn.insert(main.AnimationSelector());
    auto keys = CelebrationKeys(3);
    EXPECT_EQ(drawn, std::set<std::string>(keys.begin(), keys.end()));

    auto running = main.StartRoutine(main.StartAnimation());
    Player().RunFrames(2);
    Engine::GameObject* made = nullptr;
    for (auto* root : Player().runtime().ActiveScene()->GetRootGameObjects())
        if (root->name().rfind("Stage3_", 0) == 0) made = root;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), (Engine::Vector3{25, -4, 2}));
    // Together with the two frames above this is still short of 5 seconds; the 0.3 s that follow
    // bring it to just over 5, so the end is pinned between the two checks.
    Player().RunFor(4.8);
    EXPECT_TRUE(running.IsRunning());
    Player().RunFor(0.3);
    EXPECT_FALSE(running.IsRunning());
}

TEST_F(PlayTest, MissingPicturesAndSoundsStillGiveAPlayableBubbleAndAMissingLevelGoesBackToTheMenu) {
    SignIn(1, 1, 2);
    // Every bubble picture fails: the bubbles come all the same, each with one warning.
    Engine::LogCapture log;
    auto& store = Engine::Assets::Store::Instance();
    auto root = store.ContentRoot();
    // A full copy of what the level needs, from which the pictures, the sound of "s" and the pop
    // sound are then taken away.
    auto empty = Temp() / "content";
    fs::create_directories(empty);
    fs::copy(root / "Assets", empty / "Assets", fs::copy_options::recursive);
    for (const auto& sound : {"bubblepop.wav", "incorrect.wav"}) fs::copy(root / sound, empty / sound);
    fs::copy(root / "question_sounds", empty / "question_sounds", fs::copy_options::recursive);
    fs::remove_all(empty / "Assets/Submodules/QDL_SnS/Addressable_Resources/Sprites/Bubbles");
    fs::remove(empty / "Assets/Submodules/QDL_SnS/Addressable_Resources/Sounds/s.wav");
    fs::remove(empty / "bubblepop.wav");
    store.SetContentRoot(empty);
    auto& main = OpenLevel();
    Player().RunFrames(2);
    EXPECT_EQ(Bubbles().size(), 6u);
    // Which picture a bubble asks for depends on the random choice of its code and colour, so only
    // the sum over the six possible pictures is fixed: one warning for each of the six bubbles.
    EXPECT_EQ(log.Count("No asset found for key " + main.spritePath + "Bubbles/soundsym_consonants.png") +
                  log.Count("No asset found for key " + main.spritePath + "Bubbles/soundsym_short_vowels_yellow.png") +
                  log.Count("No asset found for key " + main.spritePath + "Bubbles/soundsym_short_vowels_green.png") +
                  log.Count("No asset found for key " + main.spritePath + "Bubbles/soundsym_short_vowels_red.png") +
                  log.Count("No asset found for key " + main.spritePath + "Bubbles/soundsym_short_vowels_orange.png") +
                  log.Count("No asset found for key " + main.spritePath + "Bubbles/soundsym_short_vowels_blue.png"),
              6);
    ASSERT_TRUE(AnswerQuestion()) << "a bubble without its picture pops, the missing pop sound is skipped";
    EXPECT_TRUE(Player().RunUntil([&] { return main.saveScore->levelScore.questions.size() == 1; }, 5));
    // The complete content is back before the second part, so the missing level is the only reason
    // left for going to the menu.
    store.SetContentRoot(root);

    // A questions document without the level: the error line, and back to the game menu.
    SignIn(1, 1, 12);
    log.Clear();
    Player().LoadScene(MainScenePath());
    EXPECT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 5));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The questions of stage 1 have no level 12")) << log.Dump();
}

// The whole sample level 1 of stage 1, as a stage-1 learner plays it: signed in against the
// back-end, from the level's game menu through the loading screen, the tutorial (skipped),
// every question answered, a wrong pop and a sound heard on the way; then the reward scene, the
// score file and the uploads the back-end received, a sticker picked and the menu's stars.
class FromTheMenu : public QuendleTest::FromTheGameMenu<PlayTest> {};

TEST_F(FromTheMenu, TheSampleStageOneLevelOnePlayedFromTheGameMenuToTheRewardScene) {
    const auto& ann = Quendle::Backend::TestAccounts::Ann;
    // Undoes the fixture's setting, so that the tutorial comes up as it does on a new device.
    Prefs().DeleteKey("SnSTutorialPlayed");
    // A fatal failure inside a helper only leaves the helper. The macro makes it end the test too,
    // instead of going on in the wrong scene.
    ASSERT_NO_FATAL_FAILURE(SignInAndOpenGameMenu(ann, 1));
    ASSERT_NO_FATAL_FAILURE(LaunchGame("SoundsAndSymbolsButton", "SnSMainScene"));
    EXPECT_EQ(openings_("LoadingAssetScene"), 1);
    EXPECT_EQ(GlobalData::Stage(), 1) << "written by the hub's launch";
    EXPECT_EQ(GlobalData::Level(), 1);
    ASSERT_TRUE(Player().RunUntil([] { return Controller() && Controller()->tutorialPanel->activeSelf(); }, 5));
    Player().RunFor(1);
    EXPECT_TRUE(input_.Click("SkipButton"));
    ASSERT_TRUE(Player().RunUntil([] { return Quiet(); }, 10));
    auto* wrong = WaitForBubble(false);
    ASSERT_NE(wrong, nullptr);
    const std::string wrongCode = Main::CodeOf(*wrong);
    // Made on the first question, which is why questions[0] is the one checked for the code and
    // the lost point.
    Pop(*wrong);
    auto* heard = WaitForBubble(false);
    ASSERT_NE(heard, nullptr);
    const std::string heardCode = Main::CodeOf(*heard);
    Tap(*heard);
    const int questions = static_cast<int>(JSONReader::Questions().size());
    ASSERT_GT(questions, 1);
    EXPECT_EQ(PlayToTheEnd(), questions);
    ASSERT_TRUE(RunUntilScene("RewardScene", 10));
    EXPECT_EQ(Prefs().GetInt("ann.PlayedS1L1SnS"), 1);
    EXPECT_EQ(Prefs().GetInt("SnSTutorialPlayed"), 1);

    // The score file in the learner's folder and the upload carry the same record.
    const auto files = UserFiles(ann, "SoundsAndSymbolsScore_1.1.");
    ASSERT_EQ(files.size(), 1u);
    auto text = Engine::Store::Files::Read(files[0]);
    ASSERT_TRUE(text);
    auto record = Engine::Json::FromJson<LevelScore>(*text);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->stage, 1);
    EXPECT_EQ(record->level, 1);
    ASSERT_EQ(record->questions.size(), static_cast<std::size_t>(questions));
    // The wrong pop is recorded with its question and costs one point, 2 - 1 = 1. The tapped
    // bubble appears only among the sounds played and costs nothing.
    EXPECT_EQ(record->questions[0].bubble_codes, std::vector<std::string>{wrongCode});
    EXPECT_EQ(record->questions[0].question_score, 1);
    EXPECT_THAT(record->sounds_played, ElementsAre(heardCode));
    // The tutorial that came up by itself does not count as help asked for.
    EXPECT_EQ(record->times_help_played, 0);
    // The stars are worked out from the saved percentage with the game's own thresholds, so the
    // checks below hold however many questions the sample level has.
    const int stars = StarsForPercent(record->game_percent, GlobalData::scoreThresholds);
    // Each question gives up to 2 points and one was lost: with 5 questions that is 9 / 10 = 0.9.
    EXPECT_FLOAT_EQ(record->game_percent, static_cast<float>(2 * questions - 1) / static_cast<float>(2 * questions));
    for (const auto& q : record->questions) EXPECT_THAT(q.time_to_answer, ::testing::MatchesRegex("00:00:[0-9][0-9]\\.[0-9][0-9]"));

    const auto uploads = Answered("gameScore", 1);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Form("game"), "game_ss");
    EXPECT_EQ(uploads[0].Form("game_score"), std::to_string(stars));
    // The details sent are compared with the file's text as it stands, so even a difference in
    // formatting between the two would fail.
    EXPECT_EQ(uploads[0].Form("details"), *text);
    EXPECT_EQ(BestOnTheBackEnd(ann, 1, 2), stars);
    EXPECT_EQ(Answered("score", 1).size(), 1u);

    ASSERT_NO_FATAL_FAILURE(PickAStickerAndReturn(1));
    EXPECT_EQ(MarksShown("ss"), stars);
    // The other games' marks are added up and must come to 0, so the result was credited to this
    // game alone.
    EXPECT_EQ(MarksShown("wb") + MarksShown("swap") + MarksShown("MegaWords"), 0);
    EXPECT_EQ(Answered("sticker", 1).size(), 1u);
}

}  // namespace

namespace {

TEST_F(PlayTest, TheHubsLaunchWritesTheStageAndLevelIntoTheGamesSettings) {
    SignIn(1, 1, 2);
    // Stage 3 and level 7 differ from the 1 and 2 signed in with, so the values read back can only
    // come from this call.
    EXPECT_TRUE(Quendle::Container::GameLinks::WriteStageLevel("SoundsAndSymbols", 3, 7));
    EXPECT_EQ(GlobalData::Stage(), 3);
    EXPECT_EQ(GlobalData::Level(), 7);
    EXPECT_TRUE(Engine::SceneManager::IsRegistered("Assets/Submodules/QDL_SnS/Scenes/SnSMainScene"));
    EXPECT_TRUE(Engine::SceneManager::IsRegistered("Submodules/QDL_SnS/Scenes/SnSMainScene")) << "the restart's path";
}

}  // namespace
