/*
 * Runs an Animator on a headless player with fixed frames of an eighth of a second and checks what
 * it plays after a counted number of them. The tests hand the animator a controller built from
 * plain lists, request a state or trigger, step the player and read the result. State time,
 * animation events and frame pictures all advance with those steps, so the expected values follow
 * from frame count times 0.125 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"

using namespace Engine;

namespace {

std::shared_ptr<AnimatorController> DoorController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Door";
    // A state here is its name, its length in seconds and whether it loops. No default is named,
    // so the animator enters the first, Closed. Opening lasts 0.5 s, which is four frames.
    c->states = {{"Closed", 1, true}, {"Opening", 0.5, false}, {"Open", 1, true}};
    // A transition lists the state it leaves, the trigger it waits for and the state it enters.
    c->transitions = {{"Closed", "Open", "Opening"}, {"", "Slam", "Closed"}};
    return c;
}

struct AnimatorTest : ::testing::Test {
    // 0.125 is exact in binary, so summed frame times land exactly on moments such as 0.25 and 0.5
    // s.
    static PlayerConfig EighthSecondFrames() {
        PlayerConfig c;
        c.frameSeconds = 0.125;
        return c;
    }
    // Must stay declared before animator: members initialise in order, and GameObject::Create
    // needs the player's runtime to be current.
    HeadlessPlayer player{EighthSecondFrames()};
    Animator& animator = GameObject::Create("Door").AddComponent<Animator>();
};

TEST_F(AnimatorTest, TriggersWaitForATransitionOfThePlayingStateAndAreConsumedByIt) {
    animator.SetRuntimeAnimatorController(DoorController());
    EXPECT_EQ(animator.currentStateName(), "Closed");
    animator.SetTrigger("Open");
    EXPECT_TRUE(animator.IsPlaying("Closed")) << "the trigger is taken at the animator's next step";
    player.RunFrame();
    EXPECT_EQ(animator.currentStateName(), "Opening");
    EXPECT_FALSE(animator.IsTriggerSet("Open"));

    animator.SetTrigger("Open");  // no transition from Opening on this trigger: it stays set
    player.RunFrame();
    EXPECT_TRUE(animator.IsPlaying("Opening"));
    EXPECT_TRUE(animator.IsTriggerSet("Open"));
    // Cleared before Slam leads back to Closed, which does have a transition on Open.
    animator.ResetTrigger("Open");
    EXPECT_FALSE(animator.IsTriggerSet("Open"));

    animator.SetTrigger("Slam");  // from any state
    player.RunFrame();
    EXPECT_TRUE(animator.IsPlaying("Closed"));
    // The request list keeps every SetTrigger call, including the second Open, which was reset
    // without being used.
    EXPECT_THAT(animator.triggerRequests(), ::testing::ElementsAre("Open", "Open", "Slam"));
}

TEST_F(AnimatorTest, StatesAreTimedOnScaledTimeAndPlayRestartsFromTheStart) {
    animator.SetRuntimeAnimatorController(DoorController());
    animator.Play("Opening");
    // Read after the first Play, so the later difference counts only the second one.
    int entries = animator.stateEntryCount();
    // 2 x 0.125 s = 0.25 s, half of Opening's 0.5 s.
    player.RunFrames(2);
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.5);
    player.runtime().SetTimeScale(0);
    player.RunFrames(4);
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.5) << "frozen at time scale 0";
    player.runtime().SetTimeScale(1);
    player.RunFrames(2);
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 1.0);
    // Playing the state that is already current still counts as a new entry and rewinds it.
    animator.Play("Opening");
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.0);
    EXPECT_EQ(animator.stateEntryCount(), entries + 1);
    EXPECT_THAT(animator.playedStates(), ::testing::ElementsAre("Opening", "Opening"));
}

TEST_F(AnimatorTest, UnknownStatesWarnAndSwappingTheControllerStartsAfresh) {
    LogCapture log;
    animator.Play("Anything");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator.GotoState: State could not be found"));
    EXPECT_EQ(animator.currentStateName(), "");

    animator.SetRuntimeAnimatorController(DoorController());
    // No frame runs before the swap, so the trigger is still pending when the controller changes.
    animator.SetTrigger("Open");
    auto other = std::make_shared<AnimatorController>();
    other->states = {{"Idle", 2, true}, {"Wave", 1, false}};
    // A named default wins over the first state in the list.
    other->defaultState = "Wave";
    animator.SetRuntimeAnimatorController(other);
    EXPECT_EQ(animator.currentStateName(), "Wave");
    EXPECT_FALSE(animator.IsTriggerSet("Open")) << "pending triggers belong to the old controller";
    animator.SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(animator.currentStateName(), "");
    EXPECT_EQ(animator.normalizedTime(), 0);
}

// Hears the animation events of its object.
class EventProbe : public Behaviour {
public:
    std::vector<std::string> heard;
    void Flash() { heard.push_back("Flash"); }
    void Dim() { heard.push_back("Dim"); }
    // The static flag outlives a single test, so repeated calls register the two operations only
    // once.
    static void RegisterOnce() {
        static bool done = false;
        if (done) return;
        done = true;
        Operations::Register<EventProbe>("Flash", &EventProbe::Flash);
        Operations::Register<EventProbe>("Dim", &EventProbe::Dim);
    }
};

TEST_F(AnimatorTest, AnimationEventsReachTheObjectOncePerPassThroughTheirMoment) {
    EventProbe::RegisterOnce();
    auto& probe = animator.gameObject().AddComponent<EventProbe>();
    auto c = std::make_shared<AnimatorController>();
    // The fourth field lists events, each a moment and the name of the operation to call.
    c->states = {{"Idle", 1, true, {}},
                 {"Reveal", 1, false, {{0.3, "Flash"}, {1.0, "Dim"}, {0.3, "NoOneListens"}}},
                 {"Blink", 0.5, true, {{0, "Flash"}, {0.25, "Dim"}}}};
    animator.SetRuntimeAnimatorController(c);
    LogCapture log;
    animator.Play("Reveal");
    player.RunFrames(2);  // 0.25 s
    EXPECT_TRUE(probe.heard.empty());
    player.RunFrame();  // 0.375 s
    EXPECT_THAT(probe.heard, ::testing::ElementsAre("Flash"));
    // Ten more frames reach 1.625 s, well beyond the 1 s length, yet Dim is heard only once.
    player.RunFrames(10);  // past its end: the event at the end comes once
    EXPECT_THAT(probe.heard, ::testing::ElementsAre("Flash", "Dim"));
    EXPECT_FALSE(log.ContainsSubstring("has no receiver")) << "an event nobody hears is no error";

    probe.heard.clear();
    animator.Play("Blink");
    // The second loop ends exactly at 1 s, and the expected list holds no third Flash for that
    // boundary.
    player.RunFrames(8);  // one second: two loops
    EXPECT_THAT(probe.heard, ::testing::ElementsAre("Flash", "Dim", "Flash", "Dim"));
}

}  // namespace

namespace {

TEST_F(AnimatorTest, AStatesFramesFollowOneAnotherAtItsRateRoundAndRoundAndStartAgainOnEntry) {
    auto c = std::make_shared<AnimatorController>();
    // The last two fields are the pictures and their rate per second. Two pictures at 4 a second
    // repeat every 0.5 s, independently of the state's 1 s length.
    c->states = {{"Idle", 1, true, {}, {"idle_1.png", "idle_2.png"}, 4},
                 {"Talk", 1, true, {}, {"talk_1.png", "talk_2.png", "talk_3.png"}, 8},
                 {"Still", 1, false}};
    animator.SetRuntimeAnimatorController(c);
    EXPECT_EQ(animator.currentFrame(), "idle_1.png");
    player.RunFrame();  // 0.125 s at 4 a second: still the first
    EXPECT_EQ(animator.currentFrame(), "idle_1.png");
    player.RunFrame();
    EXPECT_EQ(animator.currentFrame(), "idle_2.png");
    player.RunFrames(2);  // 0.5 s: round to the first again
    EXPECT_EQ(animator.currentFrame(), "idle_1.png");

    animator.Play("Talk");
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        // Read before stepping, so the first entry is the picture shown on entry. At 8 a second
        // each frame advances one picture, and the fourth reading wraps round to the first of
        // three.
        shown.push_back(animator.currentFrame());
        player.RunFrame();
    }
    EXPECT_THAT(shown, ::testing::ElementsAre("talk_1.png", "talk_2.png", "talk_3.png", "talk_1.png"));

    animator.Play("Still");
    EXPECT_EQ(animator.currentFrame(), "") << "a state without frames leaves the object's own picture";
    animator.SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(animator.currentFrame(), "");
}

}  // namespace
