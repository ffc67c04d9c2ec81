// Handwriting in the window, on a private Xvfb: a letter traced with pointer input that arrives
// as a mouse sends it (several moves a frame) while the window runs real frames; the line left
// behind the marker and the finished letter are drawn where the scene puts them. Screenshots are
// saved beside the test program (screenshots/) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "Submodules/QDL_HW/tests/PlayFixture.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/backend/tests/TestWindow.h"
#include "engine/backend/tests/VirtualDisplay.h"
#include "engine/ui/EventSystem.h"

using namespace HandWritingTests;
using namespace Quendle::HandWriting;

namespace {

// Channels are compared one by one with a strict limit, and alpha is left out. At the default
// 0.08, a green of 0.41 matches 0.34 while 0.43 does not.
bool Near(Engine::Color a, Engine::Color b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

class WindowTest : public PlayTest {
protected:
    void SetUp() override {
        // The skip ends SetUp and keeps the test body from running, so no test reaches Open
        // without a display.
        if (!DesktopTests::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X server could be started";
    }
    void Open() {
        desktop_ = std::make_unique<Engine::DesktopPlayer>(Player(), DesktopTests::TestWindowConfig());
        ASSERT_TRUE(desktop_->IsOpen()) << desktop_->error();
        // Gives the scene frames to draw before the first picture is taken or the first input is
        // queued.
        desktop_->Run(3);
    }
    // Also runs after a skip, when the pointer is still null and the reset does nothing.
    void TearDown() override { desktop_.reset(); }

    Engine::DesktopPicture Screenshot(const std::string& name) {
        return DesktopTests::Screenshot(*desktop_, QUENDLE_SCREENSHOT_DIR, name);
    }
    static Engine::Color Pixel(const Engine::DesktopPicture& picture, Engine::Vector2 screen) {
        // Scene y grows upwards while picture rows count from the top, hence the flip. In a
        // picture 600 high, y = 10.4 rounds to 10 and reads row 589.
        return picture.At(static_cast<int>(std::lround(screen.x)), picture.height - 1 - static_cast<int>(std::lround(screen.y)));
    }

    // The finger along the points, three moves to a window frame.
    void MouseDrag(Engine::Vector2 from, const std::vector<Engine::Vector2>& through, bool lift) {
        auto& events = Engine::Ui::EventSystem::Ensure();
        // The press gets a frame to itself, so it has been handled before the first move is
        // queued.
        events.QueuePointerDown(from);
        desktop_->RunFrame();
        Engine::Vector2 at = from;
        int queued = 0;
        for (Engine::Vector2 to : through) {
            // Long stretches are cut into moves of at most 6 units: a distance of 20 gives 4 moves
            // of 5. Two equal points still give one move, which also keeps the division below from
            // being by zero.
            int pieces = std::max(1, static_cast<int>(std::ceil(Engine::Vector2::Distance(at, to) / 6)));
            for (int i = 1; i <= pieces; ++i) {
                events.QueuePointerMove(Engine::Vector2::Lerp(at, to, static_cast<float>(i) / static_cast<float>(pieces)));
                // The count runs on across path points, so the rhythm holds even where a stretch
                // has only one or two moves. Moves left over at the end are delivered by the frame
                // after the loop.
                if (++queued % 3 == 0) desktop_->RunFrame();
            }
            at = to;
        }
        desktop_->RunFrame();
        // Without a lift the pointer stays down at the last point, and the caller can queue
        // further moves as part of the same drag. Both tests rely on this.
        if (lift) {
            events.QueuePointerUp(at);
            desktop_->RunFrame();
        }
    }

    std::unique_ptr<Engine::DesktopPlayer> desktop_;
};

TEST_F(WindowTest, ALetterIsTracedInTheWindowLeavingItsLineAndShowingTheFinishedLetter) {
    UseLetters("{\"levels\": [{\"level\": 1, \"letters\": [\"S\", \"A\", \"T\", \"P\", \"I\", \"N\"]}]}");
    OpenLevel(1, 1);
    Open();
    // Taken once and kept, so the checks made after the finish still look at this copy and not at
    // the one that follows it.
    LetterScript& copy = Active();
    const auto& shape = Shape("S");
    auto start = Screenshot("handwriting-start");
    EXPECT_FALSE(Near(Pixel(start, OnScreen(copy, shape.steps[1].checkpoint)), {0.34f, 0.78f, 0.45f, 1}))
        << "the second checkpoint waits for its step";
    EXPECT_TRUE(Near(Pixel(start, OnScreen(copy, shape.steps[0].checkpoint)), {0.34f, 0.78f, 0.45f, 1}))
        << "the first checkpoint shows where the first step ends";

    // Half the letter, the finger still down: the line behind the marker is drawn.
    std::vector<Engine::Vector2> half;
    // Paths are stored in the letter's own terms, so each point is converted through the copy
    // being traced.
    for (std::size_t s = 0; s < 2; ++s)
        for (auto p : shape.steps[s].path) half.push_back(OnScreen(copy, p));
    MouseDrag(MarkerOnScreen(copy.marker1), half, false);
    // Steps count from 1 here: with two traced, the third is current.
    EXPECT_EQ(copy.currentStep, 3);
    auto tracing = Screenshot("handwriting-tracing");
    // The middle of the first step lies well behind the marker by now. The same point is read
    // again after the finish, where blue must go from about 0.36 to 0.78, far beyond the
    // tolerance, so one colour cannot satisfy both checks.
    Engine::Vector2 behind = OnScreen(copy, shape.steps[0].path[shape.steps[0].path.size() / 2]);
    EXPECT_TRUE(Near(Pixel(tracing, behind), {0.176f, 0.212f, 0.361f, 1})) << "the trail lies on the traced step "
        << Pixel(tracing, behind).r << " " << Pixel(tracing, behind).g << " " << Pixel(tracing, behind).b << " at " << behind.x << "," << behind.y;

    // The rest of the letter in the same drag.
    std::vector<Engine::Vector2> rest;
    for (std::size_t s = 2; s < shape.steps.size(); ++s)
        for (auto p : shape.steps[s].path) rest.push_back(OnScreen(copy, p));
    auto& events = Engine::Ui::EventSystem::Ensure();
    // Carries on from where the first drag stopped, with no new press. Here each path point is one
    // move with a frame of its own.
    Engine::Vector2 at = half.back();
    for (auto to : rest) {
        events.QueuePointerMove(to);
        at = to;
        desktop_->RunFrame();
    }
    events.QueuePointerUp(at);
    // The lift is handled and the finished look drawn before the picture is taken.
    desktop_->Run(3);
    ASSERT_TRUE(copy.IsFinished());
    auto done = Screenshot("handwriting-copy-done");
    EXPECT_TRUE(Near(Pixel(done, behind), {0.18f, 0.38f, 0.78f, 1})) << "the finished letter is drawn in its colour";
    EXPECT_TRUE(Near(Pixel(done, MarkerOnScreen(Copy(2)->marker1)), {0.96f, 0.45f, 0.20f, 1})) << "the next copy's marker";
}

TEST_F(WindowTest, AFingerKeptDownAfterAFinishedCopyDrawsNothingOnTheNext) {
    UseLetters("{\"levels\": [{\"level\": 1, \"letters\": [\"L\", \"S\", \"A\", \"T\", \"P\", \"I\"]}]}");
    OpenLevel(1, 1);
    Open();
    LetterScript& first = Active();
    // Tracing this one step is enough to finish the letter, as the assertion after the drag
    // confirms.
    const auto& step = Shape("L").steps[0];
    std::vector<Engine::Vector2> path;
    for (auto p : step.path) path.push_back(OnScreen(first, p));
    MouseDrag(MarkerOnScreen(first.marker1), path, false);
    ASSERT_TRUE(first.IsFinished());
    // On, without lifting, to the next copy and down its letter.
    LetterScript* second = Copy(2);
    // The pointer passes over the second copy's marker and then along its whole path, just as a
    // real trace would. Only a fresh press is lacking, so that alone must keep the copy untouched.
    std::vector<Engine::Vector2> over{MarkerOnScreen(second->marker1)};
    for (auto p : step.path) over.push_back(OnScreen(*second, p));
    auto& events = Engine::Ui::EventSystem::Ensure();
    for (auto to : over) {
        events.QueuePointerMove(to);
        desktop_->RunFrame();
    }
    events.QueuePointerUp(over.back());
    desktop_->Run(3);
    EXPECT_FALSE(second->IsFinished());
    // The first copy's finish has already made the second one current, so it stays unfinished for
    // want of a press and not because its turn has not come.
    EXPECT_EQ(Ctl().currentLetterNumber, 2);
    auto shot = Screenshot("handwriting-finger-kept-down");
    const Engine::Vector2 middle = OnScreen(*second, step.path[step.path.size() / 2]);
    EXPECT_FALSE(Near(Pixel(shot, middle), {0.176f, 0.212f, 0.361f, 1})) << "no line on the second copy";
    EXPECT_TRUE(Near(Pixel(shot, MarkerOnScreen(second->marker1)), {0.96f, 0.45f, 0.20f, 1}))
        << "its marker waits at its start";
}

}  // namespace
