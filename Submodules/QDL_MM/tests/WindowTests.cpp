// The Mega Match scene in the desktop window: what a learner sees of both activities is drawn
// where she taps, on a virtual display (run under xvfb-run). The captures are kept in the folder
// QUENDLE_MM_SCREENSHOTS names, to be looked at.
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Submodules/QDL_MM/tests/MmSceneFixture.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/ui/Raycast.h"

namespace MmTest {
namespace {

class MmWindow : public MmScene {
protected:
    // The capture's colour at the centre of an object, moved by (dx, dy) screen pixels (y up).
    static Engine::Color At(const Engine::DesktopPicture& picture, const std::string& object, int dx = 0, int dy = 0) {
        const auto centre = Engine::Ui::ScreenCenter(*Engine::GameObject::Find(object));
        return picture.At(static_cast<int>(std::lround(centre.x)) + dx,
                          picture.height - static_cast<int>(std::lround(centre.y)) - dy);
    }
    static bool Near(Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    }
    static bool Dark(Engine::Color c) { return c.r + c.g + c.b < 1.2f; }
    static void Keep(Engine::DesktopPlayer& window, const std::string& name) {
        if (const char* folder = std::getenv("QUENDLE_MM_SCREENSHOTS"); folder && *folder)
            window.SaveCapture(std::string(folder) + "/" + name);
    }
};

TEST_F(MmWindow, BothActivitiesAreDrawnWhereTheLearnerTaps) {
    Engine::DesktopConfig config;
    config.title = "Mega Match";
    config.hidden = true;
    Engine::DesktopPlayer window(Player(), config);
    if (!window.IsOpen()) GTEST_SKIP() << "no window: " << window.error();
    // The stage-1 background's ground along its bottom (the sample landscape's ground colour).
    constexpr Engine::Color kBackground{100 / 255.0f, 190 / 255.0f, 90 / 255.0f, 1};
    constexpr Engine::Color kWordFrame{1, 250 / 255.0f, 235 / 255.0f, 1};

    // Words: the picture above, a frame per word below with the word in it.
    ASSERT_TRUE(Open(1, 1, 1));
    auto words = window.Capture();
    Keep(window, "mm-words.png");
    ASSERT_FALSE(words.rgba.empty());
    EXPECT_TRUE(Near(At(words, "BackgroundPanel", 0, -480), kBackground));
    for (std::size_t slot = 1; slot <= Shown().answers.size(); ++slot) {
        SCOPED_TRACE(slot);
        const std::string part = Part(static_cast<int>(slot));
        EXPECT_TRUE(Near(At(words, part, 0, 125), kWordFrame));
        bool ink = false;
        for (int dx = -60; dx <= 60 && !ink; dx += 2) ink = Dark(At(words, part, dx, 0));
        EXPECT_TRUE(ink) << "no word drawn in slot " << slot;
    }
    bool counted = false;
    for (int dx = -70; dx <= 70 && !counted; dx += 2) counted = Dark(At(words, "ProgressText", dx, 0));
    EXPECT_TRUE(counted);
    ASSERT_TRUE(AnswerRight());
    Keep(window, "mm-words-after-one.png");

    // Sentences: the sentence on its card, a coloured frame per picture answer.
    ASSERT_TRUE(Open(1, 2, 5));
    auto sentences = window.Capture();
    Keep(window, "mm-sentences.png");
    EXPECT_FALSE(Near(At(sentences, "QuestionText", 0, 140), kBackground));  // the sentence's card
    EXPECT_FALSE(Near(At(sentences, "Slot1", 0, 140), At(sentences, "Slot2", 0, 140)));

    // The end of the level: the celebration over the game, and the question just answered (not
    // the set's first) drawn clear of it, its sentence as dark as in play.
    while (!Controller().LevelEnded()) ASSERT_TRUE(AnswerRight());
    Player().RunFor(0.5);
    auto celebration = window.Capture();
    Keep(window, "mm-celebration.png");
    EXPECT_EQ(Shown().question, Set().back().question);
    EXPECT_EQ(input_.Text("QuestionText"), Set().back().question_text);
    bool praised = false;
    for (int dx = -300; dx <= 300 && !praised; dx += 3) {
        const auto c = At(celebration, "Praise", dx, 0);
        praised = c.b > 0.6f && c.r < 0.4f;
    }
    EXPECT_TRUE(praised);
    bool legible = false;
    for (int dx = -300; dx <= 300 && !legible; dx += 2) legible = Dark(At(celebration, "QuestionText", dx, 0));
    EXPECT_TRUE(legible) << "the sentence is covered by the celebration";
}

// A wrong answer tapped with the window's mouse: the answers fade at once while the guide's
// reaction is said, a press on one meanwhile makes it nod, and they come back, unfaded, as soon
// as the reaction ends, when a right tap counts.
TEST_F(MmWindow, AnswersThatTakeNoTapLookItAndComeBackWhenTheReactionEnds) {
    Engine::DesktopConfig config;
    config.title = "Mega Match";
    config.hidden = true;
    Engine::DesktopPlayer window(Player(), config);
    if (!window.IsOpen()) GTEST_SKIP() << "no window: " << window.error();
    auto press = [&](const std::string& object) {
        const auto at = window.WindowPoint(Engine::Ui::ScreenCenter(*Engine::GameObject::Find(object)));
        window.PushMouse(Engine::DesktopPlayer::Mouse::Press, at);
        window.RunFrame();
        window.PushMouse(Engine::DesktopPlayer::Mouse::Release, at);
        window.RunFrame();
    };
    ASSERT_TRUE(Open(1, 1, 1));
    const std::string right = Part(RightSlot()), frame = Engine::Format("Slot{0}", RightSlot());
    auto open = window.Capture();
    press(Part(WrongSlot()));
    ASSERT_FALSE(AnswersOpen());
    auto off = window.Capture();
    Keep(window, "mm-answers-off.png");
    // The frame's own colour, faded toward what lies behind it.
    EXPECT_FALSE(Near(At(open, frame, 0, 125), At(off, frame, 0, 125))) << "the answers look no different while off";
    press(right);
    EXPECT_EQ(AnswerPart(RightSlot())->nods(), 1) << "a press while off is answered at once";
    EXPECT_EQ(Controller().scoringScript()->mistakesMade, 1);
    ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen(); }, 5));
    EXPECT_FALSE(Controller().ZovSpeaking());
    window.RunFrame();
    EXPECT_TRUE(Near(At(open, frame, 0, 125), At(window.Capture(), frame, 0, 125)));
    press(right);
    EXPECT_TRUE(Player().RunUntil([this] { return Shown().question == Set()[1].question; }, 5)) << "the right tap counts";
}

}  // namespace
}  // namespace MmTest
