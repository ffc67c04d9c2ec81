// Sounds and Symbols' play scene in the desktop window on a private X server, pressed with the
// window's own mouse events: what the help film or the pause panel hides takes no press, a pause
// holds, and the tube shows the bubbles it collects inside its glass. Each capture is also saved
// as a PNG beside the test program (screenshots/), for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>

#include "Submodules/QDL_SnS/tests/PlayFixture.h"
#include "_PROJECT/tests/MenuWindowFixture.h"
#include "engine/assets/AssetStore.h"
#include "Submodules/QDL_SnS/BubbleScript.h"
#include "engine/ui/Image.h"

using namespace Engine;
using namespace Quendle::SoundsAndSymbols;

namespace {

class PlayWindow : public QuendleTest::MenuWindow<SoundsAndSymbolsTests::PlayTest> {
protected:
    // A press and release of the window's mouse at a point of the screen.
    void MouseTap(Vector2 screen, double hold = 0.1) {
        window_->PushMouse(DesktopPlayer::Mouse::Press, window_->WindowPoint(screen));
        window_->RunFrame();
        Player().RunFor(hold);
        window_->PushMouse(DesktopPlayer::Mouse::Release, window_->WindowPoint(screen));
        window_->RunFrame();
    }
    void MouseTap(const std::string& object, double hold = 0.1) { MouseTap(Ui::ScreenCenter(*GameObject::Find(object)), hold); }
    // Where the play canvas's objects were before something covered them.
    static std::vector<Vector2> BubbleSpots() {
        std::vector<Vector2> spots;
        for (auto* b : Bubbles()) spots.push_back(Ui::ScreenCenter(*b));
        return spots;
    }
    static int SoundsPlayed() { return static_cast<int>(Ctl().saveScore->levelScore.sounds_played.size()); }
};

TEST_F(PlayWindow, TheHelpFilmCoversThePlayScreenWholly) {
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    Player().RunUntil([] { return Quiet() && Bubbles().size() >= 6; }, 15);
    const auto bubbles = BubbleSpots();
    std::vector<Vector2> buttons;
    for (const char* b : {"HomeButton", "ReplayButton", "PauseButton", "TutorialButton"})
        buttons.push_back(Ui::ScreenCenter(*GameObject::Find(b)));
    const int sounds = SoundsPlayed();
    const int instructions = main.saveScore->levelScore.times_instruction_played;

    MouseTap("TutorialButton");
    ASSERT_TRUE(main.tutorialPanel->activeSelf());
    Shot("sns-help-film");
    // The film runs 4 s: the presses fit in it.
    for (auto at : buttons) MouseTap(at);
    for (auto at : bubbles) MouseTap(at);  // taps on the bubbles under the film
    for (int i = 0; i < 2; ++i) MouseTap(bubbles[i], 0.7);  // and holds that would pop them
    EXPECT_EQ(SoundsPlayed(), sounds) << "no bubble under the film was heard";
    EXPECT_FALSE(main.zovActive);
    EXPECT_FALSE(main.bubbleActive);
    EXPECT_EQ(main.saveScore->levelScore.times_instruction_played, instructions) << "the hidden Replay";
    EXPECT_EQ(main.saveScore->levelScore.times_help_played, 1) << "the hidden Help";
    EXPECT_FALSE(main.pausePanel->activeSelf()) << "the hidden Pause";
    EXPECT_EQ(ActiveScene(), "SnSMainScene") << "the hidden Home";
    EXPECT_TRUE(main.tutorialPanel->activeSelf()) << "the film still shows";

    MouseTap("SkipButton");
    ASSERT_TRUE(Player().RunUntil([&] { return !main.tutorialPanel->activeSelf(); }, 2));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(Player().RunUntil([] { return Quiet(); }, 5));
    auto* bubble = Bubbles().front();
    MouseTap(Ui::ScreenCenter(*bubble));
    EXPECT_EQ(SoundsPlayed(), sounds + 1) << "the field answers again after the film";
}

TEST_F(PlayWindow, APauseHoldsEverythingUnderAndAroundItsPanel) {
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    Player().RunUntil([] { return Quiet() && Bubbles().size() >= 6; }, 15);
    MouseTap("PauseButton");
    ASSERT_TRUE(main.pausePanel->activeSelf());
    Shot("sns-paused");
    const int sounds = SoundsPlayed();
    const int counted = main.numBubbles;
    // The first row floats above the panel, out of its rect.
    const Ui::Rect panel = Ui::WorldRect(main.pausePanel->transform());
    int outside = 0;
    for (auto at : BubbleSpots())
        if (!panel.Contains(at)) {
            ++outside;
            MouseTap(at);
            MouseTap(at, 0.8);
        }
    EXPECT_GT(outside, 0);
    EXPECT_EQ(SoundsPlayed(), sounds) << "no bubble answers while paused";
    for (auto* b : Bubbles()) EXPECT_EQ(b->GetComponent<BubbleScript>()->nods(), 0) << "nothing moves under the pause";
    EXPECT_FALSE(main.bubbleActive);
    // Help and Replay beside the panel are off while it is up, and look it.
    MouseTap("TutorialButton");
    MouseTap("ReplayButton");
    EXPECT_FALSE(main.tutorialPanel->activeSelf()) << "Help does not open the film under the pause";
    EXPECT_FALSE(main.tutorialBtn->interactable);
    EXPECT_FALSE(main.replayBtn->interactable);
    Player().RunFor(5);
    EXPECT_TRUE(main.paused);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(main.numBubbles, counted) << "nothing spawns";
    EXPECT_TRUE(main.pausePanel->activeSelf());

    // A film shown over the pause (as the prompt of a first level would start it) gives the
    // pause back when it ends.
    main.StartRoutine(main.playTutorial());
    ASSERT_TRUE(main.tutorialPanel->activeSelf());
    MouseTap("SkipButton");
    ASSERT_TRUE(Player().RunUntil([&] { return !main.tutorialPanel->activeSelf(); }, 2));
    EXPECT_TRUE(main.paused) << "the film's end kept the pause";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(main.pausePanel->activeSelf());
    EXPECT_FALSE(main.tutorialBtn->interactable);

    MouseTap("PlayButton");
    EXPECT_FALSE(main.paused);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(main.tutorialBtn->interactable);
    MouseTap(BubbleSpots().front());
    EXPECT_EQ(SoundsPlayed(), sounds + 1);
}

// A bubble pressed while the bubbles take no press (here during the first prompt) answers at
// once with a dip, then comes back as it was; nothing is heard or counted.
TEST_F(PlayWindow, ABubblePressedWhileTheBubblesTakeNoPressDipsAtOnce) {
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    ASSERT_TRUE(Player().RunUntil([&] { return !Bubbles().empty(); }, 5));
    ASSERT_FALSE(main.BubblesTakePresses());
    ASSERT_FALSE(main.PlayHeld());
    auto* bubble = Bubbles().front();
    auto* script = bubble->GetComponent<BubbleScript>();
    ASSERT_NE(script, nullptr);
    const int sounds = SoundsPlayed();
    const float width = Ui::WorldRect(bubble->transform()).width();
    const auto at = window_->WindowPoint(Ui::ScreenCenter(*bubble));
    window_->PushMouse(DesktopPlayer::Mouse::Press, at);
    window_->RunFrame();
    Shot("sns-press-not-now");
    EXPECT_EQ(script->nods(), 1);
    EXPECT_LT(Ui::WorldRect(bubble->transform()).width(), width * 0.95f) << "the press shows at once";
    window_->PushMouse(DesktopPlayer::Mouse::Release, at);
    window_->RunFrame();
    Player().RunFor(0.3);
    EXPECT_NEAR(Ui::WorldRect(bubble->transform()).width(), width, 0.01f) << "and the bubble is as it was";
    EXPECT_FALSE(main.bubbleActive);
    EXPECT_EQ(SoundsPlayed(), sounds);

    // Once the prompt is over the same bubble takes the press.
    ASSERT_TRUE(Player().RunUntil([] { return Quiet(); }, 10));
    MouseTap(Ui::ScreenCenter(*bubble));
    EXPECT_EQ(SoundsPlayed(), sounds + 1);
    EXPECT_EQ(script->nods(), 1);
}

TEST_F(PlayWindow, TheTubeCollectsItsBubblesInsideItsGlass) {
    SignIn(1, 1, 2);
    auto& main = OpenLevel();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(AnswerQuestion());
    Player().RunFor(4);
    Shot("sns-tube");
    // Where the painter draws the tube's picture: fitted into its rect, proportions kept.
    auto* tube = main.progressBar.Get();
    const Ui::Rect rect = Ui::WorldRect(tube->transform());
    auto picture = Assets::Store::Instance().SpriteNow(tube->GetComponent<Ui::Image>()->spriteKey());
    ASSERT_TRUE(picture);
    const float scale = std::min(rect.width() / static_cast<float>(picture->width), rect.height() / static_cast<float>(picture->height));
    const float w = static_cast<float>(picture->width) * scale, h = static_cast<float>(picture->height) * scale;
    const Ui::Rect glass{rect.center().x - w / 2, rect.center().y - h / 2, rect.center().x + w / 2, rect.center().y + h / 2};
    int inTube = 0;
    for (auto* drop : tube->children()) {
        if (drop->name() != "ProgressBubble(Clone)") continue;
        ++inTube;
        const Ui::Rect r = Ui::WorldRect(drop->transform());
        EXPECT_GE(r.yMin, glass.yMin - 1) << "a bubble below the tube";
        EXPECT_GE(r.xMin, glass.xMin - 1);
        EXPECT_LE(r.xMax, glass.xMax + 1);
    }
    EXPECT_EQ(inTube, 4);
}

}  // namespace
