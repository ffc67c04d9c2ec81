// A restless child let loose on Sounds and Symbols' play scene: seeded taps, double taps, holds,
// drags and swipes on the bubbles, the buttons (help, pause, play, replay, skip, restart and its
// "No") and anywhere, during prompts, films and pauses; then the level is played to its end by
// popping each question's right bubble. The level must still end on the reward scene with each
// question recorded once and with the wrong pops actually made, the tube holding one bubble per
// question but the last, and the bubbles never off for more than a few seconds while nothing is
// said and play is not held.
#include <map>
#include <set>

#include "Submodules/QDL_SnS/tests/PlayFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Monkey.h"

using namespace Quendle::SoundsAndSymbols;
using namespace SoundsAndSymbolsTests;

namespace {

// What the test sees of the level frame by frame, sampled at the end of each frame.
struct LevelWatch {
    std::map<int, std::vector<std::string>> wrongPops;  // by question id, in order
    std::size_t seenWrong = 0;
    Engine::Ui::LongestStretch offWhileQuiet;
    LevelScore finalScore;
    int tubeAtEnd = -1;
    bool ended = false;

    void Sample(double now) {
        auto* main = Engine::FindObjectOfType<MainSceneScript>();
        if (!main || !main->saveScore) return;
        const auto& wrong = main->saveScore->incorrectBubbles;
        if (wrong.size() < seenWrong) seenWrong = 0;  // a new question cleared the list
        for (std::size_t i = seenWrong; i < wrong.size(); ++i) wrongPops[main->curQuestion.id].push_back(wrong[i]);
        seenWrong = wrong.size();
        if (main->correctAnswers)
            offWhileQuiet.Sample(!main->PlayHeld() && !main->zovActive && !main->BubblesTakePresses(), now);
        const auto& score = main->saveScore->levelScore;
        if (!main->QuestionsRemain() && score.questions.size() == JSONReader::Questions().size() && !ended) {
            ended = true;
            finalScore = score;
            tubeAtEnd = 0;
            for (auto* drop : main->progressBar->children()) tubeAtEnd += drop->name() == "ProgressBubble(Clone)";
        }
    }
};

class Monkeyed : public PlayTest {
protected:
    // Puts down what the child left up: the restart question, the pause panel, the film.
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            auto& m = Ctl();
            if (m.restartPanel->activeSelf()) input_.Click("RestartCancelButton");
            else if (m.pausePanel->activeSelf()) input_.Click("PlayButton");
            else if (m.tutorialPanel->activeSelf()) input_.Click("SkipButton");
            else break;
            Player().RunFrame();
        }
    }
};

TEST_F(Monkeyed, ARestlessChildCannotBreakTheLevel) {
    for (std::uint32_t seed : {11u, 23u}) {
        SCOPED_TRACE(seed);
        SignIn(1, 1, 2);
        OpenLevel();
        LevelWatch watch;
        const int system = Player().runtime().AddSystem(Engine::FramePhase::EndOfFrame, [&] {
            watch.Sample(Player().runtime().unscaledTime());
        });
        Engine::Ui::Monkey monkey(Player(), {.seed = seed,
                                             .buttons = {"TutorialButton", "PauseButton", "PlayButton", "ReplayButton",
                                                         "SkipButton", "RestartButton", "RestartCancelButton"},
                                             .spots = [] {
                                                 std::vector<Engine::Vector2> spots;
                                                 if (Controller())
                                                     for (auto* b : Bubbles()) spots.push_back(Engine::Ui::ScreenCenter(*b));
                                                 return spots;
                                             }});
        monkey.avoid = {"HomeButton", "RestartConfirmButton"};
        monkey.Play(45, [] { return ActiveScene() == "SnSMainScene"; });
        ASSERT_EQ(ActiveScene(), "SnSMainScene") << monkey.Story();
        Settle();

        const int asked = static_cast<int>(JSONReader::Questions().size());
        PlayToTheEnd();
        EXPECT_EQ(ActiveScene(), "RewardScene") << "the level can still be finished\n" << monkey.Story();
        Player().runtime().RemoveSystem(system);

        ASSERT_TRUE(watch.ended) << monkey.Story();
        std::set<int> ids;
        for (const auto& q : watch.finalScore.questions) {
            EXPECT_TRUE(ids.insert(q.question_id).second) << "question " << q.question_id << " recorded twice";
            auto made = watch.wrongPops[q.question_id];
            if (made.size() > 2) made.resize(2);
            EXPECT_EQ(q.bubble_codes, made) << "question " << q.question_id << ": the wrong pops made";
            EXPECT_EQ(q.question_score, 2 - static_cast<int>(made.size()));
        }
        EXPECT_EQ(static_cast<int>(ids.size()), asked);
        EXPECT_EQ(watch.tubeAtEnd, asked - 1) << "one tube bubble per question but the last";
        EXPECT_LT(watch.offWhileQuiet.longest(), 3.0) << "the bubbles were off from " << watch.offWhileQuiet.longestFrom()
                                                      << " s while nothing was said\n" << monkey.Story();
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Engine::Ui::EventSystem::Ensure().isPointerDown());
        int wrongMade = 0;
        for (const auto& [id, codes] : watch.wrongPops) wrongMade += static_cast<int>(codes.size());
        RecordProperty("wrong_pops_" + std::to_string(seed), wrongMade);
        RecordProperty("gestures_" + std::to_string(seed), monkey.gestures());
    }
}

}  // namespace
