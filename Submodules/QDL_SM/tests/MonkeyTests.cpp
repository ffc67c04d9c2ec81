// A restless child at the reels: seeded taps, double taps, holds, drags and swipes on the reels,
// their arrows, the pictures, the check and reset buttons, the help film and its skip button
// and anywhere, also while the guide speaks, for a bounded stretch of virtual time; then the
// level is answered to its end turn by turn. The level must still finish, each turn be recorded
// once with exactly the wrong reels the child submitted, no reel gain or lose a cell, and the
// reels be ready to turn whenever nothing speaks or plays for more than a few seconds.
#include <map>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/tests/SmSceneFixture.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Monkey.h"

namespace SmTest {
namespace {

class SmMonkey : public SmScene {
protected:
    static std::vector<Engine::Vector2> Spots() {
        std::vector<Engine::Vector2> spots;
        for (int n = 1; n <= Reels(); ++n) {
            spots.push_back(Window(n));
            for (const char* arrow : {"Up", "Down"})
                if (auto* o = Engine::GameObject::Find(arrow + std::to_string(n))) spots.push_back(Engine::Ui::ScreenCenter(*o));
        }
        for (const char* name : {"StartingImage", "AnswerImage", "SubmitButton", "ResetButton"})
            if (auto* o = Engine::GameObject::Find(name)) spots.push_back(Engine::Ui::ScreenCenter(*o));
        return spots;
    }
    static bool Busy() {
        auto* main = Controller();
        const bool speaking = main && main->zovAudio && main->zovAudio->isPlaying();
        return speaking || (Engine::GameObject::Find("TutorialPanel") && Engine::GameObject::Find("TutorialPanel")->activeInHierarchy());
    }

    // What a submission is judged on, as the frame before it left the play.
    struct Seen {
        bool judging = false;  // a submission was already being handled
        int turn = -1;
        std::vector<std::string> selected, starting, answer;
        std::vector<bool> split;
    };
    static Seen Look() {
        Seen seen;
        auto* ticker = Ticker();
        if (!ticker || !Keeper()) return seen;
        seen.judging = ticker->playingAudio;
        seen.turn = Keeper()->questionScore.question_id;
        seen.starting = ticker->startingSounds;
        seen.answer = ticker->answerSounds;
        for (int n = 1; n <= Reels(); ++n) {
            seen.selected.push_back(Reel(n)->selectedCode().value_or(""));
            seen.split.push_back(Reel(n)->smileSelected);
        }
        return seen;
    }
    // The reels a submission gets wrong: every reel whose letters differ from the answer's,
    // but the second reel of a split vowel, which shows the vowel's second letters.
    static int WrongReels(const Seen& seen) {
        int wrong = 0, skip = -1;
        for (std::size_t b = 0; b < seen.selected.size() && b < seen.answer.size(); ++b) {
            if (static_cast<int>(b) == skip) continue;
            if (seen.split[b]) skip = static_cast<int>(b) + 2;
            if (JSONReader::GetKeyFromCode(seen.selected[b]).character != JSONReader::GetKeyFromCode(seen.answer[b]).character) ++wrong;
        }
        return wrong;
    }
};

TEST_F(SmMonkey, ARestlessChildCannotBreakTheLevel) {
    Player().LoadScene(kMainScenePath);
    ASSERT_TRUE(Player().RunUntil([] { return Ticker() && Ticker()->tickerLoaded && Keeper(); }, 10));
    const auto chain = JSONReader::Questions();
    std::vector<std::size_t> cells;
    Player().RunFrames(2);
    for (int n = 1; n <= Reels(); ++n) cells.push_back(Reel(n)->gameObject().children().size());

    // Each submission the play takes, judged as the child left the reels.
    Seen before = Look();
    std::map<int, int> wrongSubmitted;
    bool watching = true;
    Engine::GameObject::Find("SubmitButton")->GetComponent<Engine::Ui::Button>()->onClick.AddListener([&] {
        if (watching && !before.judging && before.turn >= 0) wrongSubmitted[before.turn] += WrongReels(before);
    });
    Engine::Ui::Monkey monkey(Player(), {.seed = 5,
                                         .buttons = {"TutorialButton", "SkipButton", "SubmitButton", "ResetButton"},
                                         .spots = &SmMonkey::Spots, .spotShare = 0.55});
    monkey.avoid = {"HomeButton"};
    Engine::Ui::LongestStretch waiting;
    monkey.Play(60, [&] {
        before = Look();
        waiting.Sample(!TurnReady() && !Busy(), Player().runtime().unscaledTime());
        return ActiveScene() == "SMMainScene";
    });
    watching = false;
    ASSERT_EQ(ActiveScene(), "SMMainScene") << monkey.Story();
    EXPECT_GT(monkey.gestures(), 30);
    EXPECT_FALSE(wrongSubmitted.empty()) << "the child submitted wrong reels";
    EXPECT_LT(waiting.longest(), 4.0) << "the reels waited from " << waiting.longestFrom() << " s\n" << monkey.Story();
    for (int n = 1; n <= Reels(); ++n) EXPECT_EQ(Reel(n)->gameObject().children().size(), cells[static_cast<std::size_t>(n - 1)]) << n;
    EXPECT_EQ(Engine::FindObjectsOfType<TickerScript>().size(), 1u);

    // The rest of the level, turn by turn.
    for (int turn = 0; turn < 40 && ActiveScene() == "SMMainScene"; ++turn) {
        if (!WaitForTurn(10)) break;
        ASSERT_NO_FATAL_FAILURE(Answer());
        Player().RunUntil([] { return !Ticker() || !Ticker()->playingAudio || ActiveScene() != "SMMainScene"; }, 0.5);
    }
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 20)) << monkey.Story();
    ASSERT_EQ(AttemptFiles().size(), 1u);
    auto record = Engine::Json::FromJson<LevelScore>(Slurp(AttemptFiles()[0]));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->questions.size(), chain.size() - 1) << "each turn once";
    for (std::size_t i = 0; i < record->questions.size(); ++i) {
        const auto& q = record->questions[i];
        EXPECT_EQ(q.question_id, static_cast<int>(i));
        int wrong = q.incorrect_slots_selected;
        for (const auto& reel : q.incorrect_codes_selected) wrong += static_cast<int>(reel.incorrect_codes.size());
        EXPECT_EQ(wrong, wrongSubmitted[static_cast<int>(i)]) << "turn " << i << "\n" << monkey.Story();
    }
}

}  // namespace
}  // namespace SmTest
