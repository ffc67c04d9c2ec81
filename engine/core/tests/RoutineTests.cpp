/*
 * Drives coroutines through a headless player and checks when their bodies run, measured against
 * frames, scaled and real time, and the life of the component that started them. A test starts a
 * routine, advances the player by frames or seconds, then compares the lines the routine left in
 * steps or reads its handle. Whatever stands in steps before the player next advances was written
 * inside the StartRoutine call itself. Small Behaviour types local to a test cover chained waits,
 * waiting on a handle and the order of frame hooks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/tests/Recorder.h"

using namespace Engine;
using namespace EngineTests;
using ::testing::ElementsAre;

namespace {

class Walker : public Behaviour {
public:
    std::vector<std::string> steps;
    bool gate = false;
    // Shared so that a test can hold its own reference and still read the number after this
    // component is gone.
    std::shared_ptr<int> canary = std::make_shared<int>(7);

    // Each resumed step records the frame it ran in, so a skipped or doubled resume shows up as a
    // wrong number.
    Routine Frames() {
        steps.push_back("begin");
        co_await NextFrame();
        steps.push_back("frame " + std::to_string(Time::frameCount()));
        co_await NextFrame();
        steps.push_back("frame " + std::to_string(Time::frameCount()));
    }
    Routine Wait(double s, bool real) {
        if (real) co_await RealSeconds(s);
        else co_await Seconds(s);
        steps.push_back("waited");
    }
    Routine Gate() {
        // The lambda reads gate through this at each test, so a change made between frames is seen
        // at the next one.
        co_await Until([this] { return gate; });
        steps.push_back("gate open");
    }
    Routine Inner() {
        steps.push_back("inner begin");
        co_await NextFrame();
        steps.push_back("inner end");
    }
    Routine Outer() {
        // Awaits the Routine directly, without StartRoutine, so Inner runs as part of this routine
        // and has no handle of its own.
        co_await Inner();
        steps.push_back("outer after inner");
    }
    Routine Throws() {
        // The wait comes first so that the exception is raised while the player runs a frame, not
        // inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine UsesCanaryLater() {
        // This copy lives in the coroutine's own frame, so the write at the end would reach the
        // number even with the component gone. A test that still reads 7 knows the body never got
        // that far.
        auto keep = canary;
        co_await Seconds(1);
        steps.push_back("resumed after destroy?!");
        *keep = 0;
    }
};

// GoogleTest builds a new fixture for each test, so frame counts and steps do not carry over.
// Members initialise in declaration order: the player must exist before the host is created, and
// the host before its component is added.
struct Routines : ::testing::Test {
    HeadlessPlayer player;
    GameObject& host = GameObject::Create("Host");
    Walker& w = host.AddComponent<Walker>();
};

TEST_F(Routines, BodyRunsSynchronouslyToItsFirstWaitThenOncePerFrame) {
    player.RunFrame();  // frame 1
    w.StartRoutine(w.Frames());
    EXPECT_THAT(w.steps, ElementsAre("begin"));
    // Frames 2, 3 and 4 run here. The two waits end in frames 2 and 3, and frame 4 adds nothing
    // because the body has finished.
    player.RunFrames(3);
    EXPECT_THAT(w.steps, ElementsAre("begin", "frame 2", "frame 3"));
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
    struct Case {
        bool real;
        float scale;
        bool expectDone;
    } cases[] = {{false, 1, true}, {false, 0, false}, {true, 0, true}, {false, 0.5f, false}};
    for (auto& c : cases) {
        w.steps.clear();
        Time::SetTimeScale(c.scale);
        auto h = w.StartRoutine(w.Wait(0.5, c.real));
        // A run of 0.6 s is set against a wait of 0.5 s. Scale 1 yields 0.6 scaled seconds and
        // finishes, scale 0.5 yields only 0.3 and does not, and scale 0 yields none, so only the
        // real wait ends there.
        player.RunFor(0.6);
        EXPECT_EQ(!w.steps.empty(), c.expectDone) << "real=" << c.real << " scale=" << c.scale;
        // Cases that did not finish still have a waiting routine; left alone it could write
        // "waited" into the steps of a later case.
        h.Stop();
        Time::SetTimeScale(1);
    }
}

TEST_F(Routines, TenHalfSecondWaitsTakeFiveSecondsOfVirtualTime) {
    struct Chain : Behaviour {
        int done = 0;
        Routine Run() {
            for (int i = 0; i < 10; ++i) co_await Seconds(0.5);
            done = 1;
        }
    };
    auto& c = host.AddComponent<Chain>();
    c.StartRoutine(c.Run());
    // Ten waits of 0.5 s need 5 s, so 4.9 s must be too short. The next 0.3 s brings the total to
    // 5.2 s, which leaves 0.2 s for waits that end on a frame boundary slightly late.
    player.RunFor(4.9);
    EXPECT_EQ(c.done, 0);
    player.RunFor(0.3);
    EXPECT_EQ(c.done, 1);
}

TEST_F(Routines, UntilIsTestedAtTheWaitAndThenOncePerFrame) {
    w.gate = true;
    w.StartRoutine(w.Gate());
    EXPECT_THAT(w.steps, ElementsAre("gate open")) << "a predicate that already holds does not suspend";
    w.steps.clear();
    w.gate = false;
    w.StartRoutine(w.Gate());
    player.RunFrames(3);
    EXPECT_TRUE(w.steps.empty());
    w.gate = true;
    player.RunFrame();
    EXPECT_THAT(w.steps, ElementsAre("gate open"));
}

TEST_F(Routines, NestedRoutineRunsInsideItsCallerAndTheCallerGoesOnWhenItFinishes) {
    w.StartRoutine(w.Outer());
    EXPECT_THAT(w.steps, ElementsAre("inner begin"));
    player.RunFrame();
    // Both lines appear after a single frame: the caller resumes in the frame where Inner ends,
    // not one frame later.
    EXPECT_THAT(w.steps, ElementsAre("inner begin", "inner end", "outer after inner"));
}

TEST_F(Routines, OwnerDestroyedWhileWaitingStopsTheRoutineWithoutTouchingTheOwner) {
    auto h = w.StartRoutine(w.UsesCanaryLater());
    // Must be copied before Destroy, because w and host may not be used once the object is
    // destroyed.
    auto canary = w.canary;
    Destroy(&host);
    // Runs past the 1 s wait, so a routine that was still alive would have resumed by now.
    player.RunFor(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(h.WasStopped());
    EXPECT_EQ(*canary, 7);
    EXPECT_EQ(player.runtime().RunningRoutineCount(), 0);
}

TEST_F(Routines, DeactivationStopsForGoodButDisablingTheComponentDoesNot) {
    auto h = w.StartRoutine(w.Wait(0.1, false));
    w.SetEnabled(false);
    player.RunFor(0.2);
    EXPECT_THAT(w.steps, ElementsAre("waited"));

    w.steps.clear();
    w.SetEnabled(true);
    h = w.StartRoutine(w.Wait(0.1, false));
    // Switching the object off and on again within one step is enough to stop the routine, and
    // reactivation does not revive it: 0.5 s later the 0.1 s wait has still written nothing.
    host.SetActive(false);
    host.SetActive(true);
    player.RunFor(0.5);
    EXPECT_TRUE(w.steps.empty());
    EXPECT_TRUE(h.WasStopped());

    LogCapture log;
    host.SetActive(false);
    // Starting on an inactive object yields an invalid handle and a log line instead of a routine.
    auto none = w.StartRoutine(w.Frames());
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(log.ContainsSubstring("inactive"));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    LogCapture log;
    auto bad = w.StartRoutine(w.Throws());
    auto good = w.StartRoutine(w.Frames());
    player.RunFrames(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(log.ContainsSubstring("boom"));
    // The three entries are "begin" and two frame lines from the good routine, which shares its
    // component with the one that threw.
    EXPECT_EQ(w.steps.size(), 3u);
}

TEST_F(Routines, AwaitingAnotherOwnersRoutineEndsOnlyTheWaiterWhenTheWaiterDies) {
    auto& serviceObj = GameObject::Create("Service");
    auto& service = serviceObj.AddComponent<Walker>();
    SceneManager::DontDestroyOnLoad(serviceObj);
    auto task = service.StartRoutine(service.Wait(1, true));

    struct Asker : Behaviour {
        RoutineHandle task;
        bool heard = false;
        Routine Ask() {
            co_await task;
            heard = true;
        }
    };
    auto& askerObj = GameObject::Create("Asker");
    auto& asker = askerObj.AddComponent<Asker>();
    asker.task = task;
    asker.StartRoutine(asker.Ask());
    // The asker dies while suspended on the handle. The task belongs to service, so its 1 s wait
    // still ends within the 1.2 s run.
    Destroy(&askerObj);
    player.RunFor(1.2);
    EXPECT_THAT(service.steps, ElementsAre("waited")) << "the awaited task finishes although its waiter died";

    // The counterpart case: a waiter that stays alive does resume, here after a 0.2 s task within
    // a 0.3 s run.
    auto& again = GameObject::Create("Asker2").AddComponent<Asker>();
    again.task = service.StartRoutine(service.Wait(0.2, false));
    again.StartRoutine(again.Ask());
    player.RunFor(0.3);
    EXPECT_TRUE(again.heard);
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
    struct Late : Behaviour {
        // Borrowed from the test and written through without a check, so it must be set before the
        // first frame runs the hooks.
        std::vector<std::string>* out;
        void LateUpdate() override { out->push_back("late"); }
        Routine Run() {
            co_await EndOfFrame();
            out->push_back("end of frame");
        }
        void Update() override { out->push_back("update"); }
    };
    std::vector<std::string> out;
    auto& l = host.AddComponent<Late>();
    l.out = &out;
    player.RunFrame();
    // Drops the hook lines of the warm-up frame, so the comparison covers just the frame in which
    // the routine resumes.
    out.clear();
    l.StartRoutine(l.Run());
    player.RunFrame();
    EXPECT_THAT(out, ElementsAre("update", "late", "end of frame"));
}

}  // namespace
