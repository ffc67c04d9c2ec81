// The play scene in the desktop window: the mouse swipes a reel up and down as a finger would,
// through the window's own event queue. Runs under a virtual X server (skipped without a
// display); with QUENDLE_SM_CAPTURES set to a folder, the screens are saved there as pictures.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/tests/SmSceneFixture.h"
#include "engine/backend/DesktopPlayer.h"

namespace SmTest {
namespace {

class SmWindow : public SmScene {
protected:
    void Capture(Engine::DesktopPlayer& desktop, const std::string& name) {
        const char* folder = std::getenv("QUENDLE_SM_CAPTURES");
        if (folder && *folder) {
            EXPECT_TRUE(desktop.SaveCapture((fs::path(folder) / name).string()));
        }
    }
    // A press and a release of the mouse over the named object.
    static void MouseClick(Engine::DesktopPlayer& desktop, const std::string& name) {
        auto* object = Engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        const auto at = desktop.WindowPoint(Engine::Ui::ScreenCenter(*object));
        desktop.PushMouse(Engine::DesktopPlayer::Mouse::Press, at);
        desktop.PushMouse(Engine::DesktopPlayer::Mouse::Release, at);
    }
    // Presses a reel's window, moves the mouse `dy` screen pixels in four moves, lets go, and
    // runs the window's frames until the reel rests again.
    void MouseSwipe(Engine::DesktopPlayer& desktop, int reel, float dy, const std::string& midTurnCapture = "") {
        using Mouse = Engine::DesktopPlayer::Mouse;
        const Engine::Vector2 from = Window(reel);
        desktop.PushMouse(Mouse::Press, desktop.WindowPoint(from));
        for (int i = 1; i <= 4; ++i)
            desktop.PushMouse(Mouse::Move, desktop.WindowPoint({from.x, from.y + dy * static_cast<float>(i) / 4}));
        desktop.PushMouse(Mouse::Release, desktop.WindowPoint({from.x, from.y + dy}));
        desktop.RunFrame();
        if (!midTurnCapture.empty()) Capture(desktop, midTurnCapture);
        for (int i = 0; i < 500 && (Reel(reel)->spin || Reel(reel)->IsTurning()); ++i) desktop.RunFrame();
    }
};

TEST_F(SmWindow, TheMouseSwipesAReelUpAndDown) {
    SignIn(2, 2, 4, "a-e");  // a split vowel on reel 2
    ASSERT_TRUE(OpenLevel());
    Engine::DesktopPlayer desktop(Player(), {.title = "Sound Manipulation", .vsync = false, .paceFrames = false});
    if (!desktop.IsOpen()) GTEST_SKIP() << desktop.error();
    desktop.Run(2);
    Capture(desktop, "sm-turn-ready.png");

    const int codes = Reel(2)->CodeCount();
    const int start = Reel(2)->codeNum % codes;
    MouseSwipe(desktop, 2, 150, "sm-reel-turning.png");
    EXPECT_EQ(Reel(2)->codeNum % codes, (start + 1) % codes);
    EXPECT_EQ(Shows(2), Selects(2));
    MouseSwipe(desktop, 2, -60);
    MouseSwipe(desktop, 2, -300);
    EXPECT_EQ(Reel(2)->codeNum % codes, (start + codes - 1) % codes);
    EXPECT_EQ(Shows(2), Selects(2));

    // A split vowel across reels 2 and 4, as the window shows it.
    const std::string letters = JSONReader::GetKeyFromCode(Ticker()->answerSounds[1]).character;
    for (int i = 0; i <= codes && Selects(2) != letters; ++i) MouseSwipe(desktop, 2, 150);
    ASSERT_EQ(Selects(2), letters);
    desktop.Run(std::nullopt, 1.2);
    EXPECT_EQ(Shows(4), SplitSecondLetters(letters));
    Capture(desktop, "sm-split-vowel.png");
}

TEST_F(SmWindow, TheHelpButtonShowsTheTutorialFilmOverThePlayAndSkipEndsIt) {
    ASSERT_TRUE(OpenLevel());
    Engine::DesktopPlayer desktop(Player(), {.title = "Sound Manipulation", .vsync = false, .paceFrames = false});
    if (!desktop.IsOpen()) GTEST_SKIP() << desktop.error();
    MouseClick(desktop, "TutorialButton");
    desktop.Run(2);
    EXPECT_TRUE(Input().IsShown("TutorialPanel"));
    EXPECT_FALSE(Input().IsShown("Zov"));
    Capture(desktop, "sm-tutorial.png");
    MouseClick(desktop, "SkipButton");
    desktop.Run(3);
    EXPECT_FALSE(Input().IsShown("TutorialPanel"));
    EXPECT_TRUE(Input().IsShown("Zov"));
}

TEST_F(SmWindow, TheArrowsTurnAReelByTheMouse) {
    ASSERT_TRUE(OpenLevel());
    Engine::DesktopPlayer desktop(Player(), {.title = "Sound Manipulation", .vsync = false, .paceFrames = false});
    if (!desktop.IsOpen()) GTEST_SKIP() << desktop.error();
    desktop.Run(2);
    auto* reel = Reel(1);
    const int codes = reel->CodeCount();
    for (const auto& [arrow, by] : {std::pair{"Up1", 1}, std::pair{"Down1", -1}, std::pair{"Down1", -1}}) {
        SCOPED_TRACE(arrow);
        const int before = reel->codeNum % codes;
        MouseClick(desktop, arrow);
        desktop.RunFrame();
        for (int i = 0; i < 500 && (reel->spin || reel->IsTurning()); ++i) desktop.RunFrame();
        EXPECT_EQ(reel->codeNum % codes, (before + by + codes) % codes);
        EXPECT_EQ(Shows(1), Selects(1));
    }
}

TEST_F(SmWindow, TheLevelsEndShowsNoFrameOfTheTutorialFilm) {
    Prefs().SetInt("SMTutorialPlayed", 0);
    Player().LoadScene(kMainScenePath);
    Engine::DesktopPlayer desktop(Player(), {.title = "Sound Manipulation", .vsync = false, .paceFrames = false});
    if (!desktop.IsOpen()) GTEST_SKIP() << desktop.error();
    for (int i = 0; i < 600 && !Input().IsShown("TutorialPanel"); ++i) desktop.RunFrame();
    ASSERT_TRUE(Input().IsShown("TutorialPanel"));
    desktop.Run(std::nullopt, 1);
    ASSERT_NE(desktop.media()->Picture(), nullptr) << "the film shows while it plays";
    MouseClick(desktop, "SkipButton");
    desktop.Run(3);
    // Every turn answered right, up to the celebration.
    for (int turn = 0; turn < 40 && !Ticker()->finalWordAnswered; ++turn) {
        ASSERT_TRUE(WaitForTurn());
        ASSERT_NO_FATAL_FAILURE(Answer());
        Player().RunUntil([] { return !Ticker() || Ticker()->playingAudio; }, 2);
    }
    ASSERT_TRUE(Ticker()->finalWordAnswered);
    Player().RunFor(2.5);
    desktop.Run(2);
    ASSERT_EQ(ActiveScene(), "SMMainScene") << "still celebrating";
    Capture(desktop, "sm-well-done.png");
    EXPECT_EQ(desktop.media()->Picture(), nullptr) << "the celebration lies over the play, not over the film's last frame";
}

}  // namespace
}  // namespace SmTest
