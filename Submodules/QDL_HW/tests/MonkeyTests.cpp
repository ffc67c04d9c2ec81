// A restless child at the tracing: seeded taps, double taps, holds, drags and swipes on the
// markers, the checkpoints, the letters and anywhere, also while the prompts speak, for a
// bounded stretch of virtual time; then the level is traced to its end as the letters go. The
// level must still finish, each letter come once and in order, no copy ever move or advance
// unless it is the one being traced, and a marker to trace be showing whenever nothing speaks.
#include <gmock/gmock.h>

#include "Submodules/QDL_HW/tests/PlayFixture.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Monkey.h"

using namespace HandWritingTests;
using namespace Quendle::HandWriting;
using ::testing::ElementsAre;

namespace {

bool Shown(Engine::GameObject* o) {
    if (!o) return false;
    for (auto* g : o->GetComponents<Engine::Ui::Graphic>())
        if (!g->enabled()) return false;
    return true;
}

class MonkeyTest : public PlayTest {
protected:
    // Where a restless finger goes: every copy's middle and markers, and the shown checkpoints.
    static std::vector<Engine::Vector2> Spots() {
        std::vector<Engine::Vector2> spots;
        for (auto* copy : Engine::FindObjectsOfType<LetterScript>()) {
            spots.push_back(static_cast<Engine::Vector2>(copy->transform().position()));
            // The markers wherever they are, hidden ones too; the checkpoints that show.
            for (auto* marker : {copy->marker1.Get(), copy->marker2.Get()})
                if (marker) spots.push_back(static_cast<Engine::Vector2>(marker->transform().position()));
            for (auto* part : {copy->step1Checkpoint.Get(), copy->step2Checkpoint.Get(), copy->step3Checkpoint.Get()})
                if (part && Shown(part)) spots.push_back(static_cast<Engine::Vector2>(part->transform().position()));
        }
        return spots;
    }
    bool Speaking() const {
        auto* ctl = Controller();
        return ctl && ctl->audioPlayer && ctl->audioPlayer->isPlaying();
    }
    // What a child could trace now: the active copy with a marker showing.
    static bool MarkerToTrace() {
        auto* copy = DragDrop::ActiveCopy();
        return copy && !copy->IsFinished() && (Shown(copy->marker1.Get()) || Shown(copy->marker2.Get()));
    }
    // A copy that is not being traced stays as it was made or as it was finished; never more
    // than the three copies of one letter.
    static std::string Stray() {
        auto copies = Engine::FindObjectsOfType<LetterScript>();
        if (copies.size() > 3) return Engine::Format("{0} copies", copies.size());
        auto* active = DragDrop::ActiveCopy();
        for (auto* copy : copies) {
            if (copy == active || copy->IsFinished()) continue;
            if (copy->currentStep != 1) return copy->gameObject().name() + " advanced while another was traced";
            if (Shown(copy->marker1.Get()) || Shown(copy->marker2.Get())) return copy->gameObject().name() + " shows a marker";
        }
        return {};
    }
};

TEST_F(MonkeyTest, ARestlessChildCannotBreakTheLevel) {
    UseLetters("{\"levels\": [{\"level\": 1, \"letters\": [\"X\", \"I\", \"D\", \"O\", \"T\", \"S\"]}]}");
    Engine::LogCapture log;
    OpenLevel(1, 1);
    Engine::Ui::Monkey monkey(Player(), {.seed = 11, .spots = &MonkeyTest::Spots, .spotShare = 0.6});
    monkey.avoid = {"HomeButton"};
    Engine::Ui::LongestStretch noMarker;
    std::string stray;
    auto check = [&] {
        noMarker.Sample(!MarkerToTrace() && !Speaking(), Player().runtime().unscaledTime());
        if (stray.empty()) stray = Stray();
        return stray.empty() && ActiveScene() == "MainScene";
    };
    // Rounds of restless pressing, each followed by one copy traced as the letters go: the
    // child presses while the prompts speak, between letters, on finished and waiting copies.
    for (int round = 0; round < 18 && Controller(); ++round) {
        monkey.Play(6, check);
        ASSERT_EQ(stray, "") << monkey.Story();
        ASSERT_EQ(ActiveScene(), "MainScene") << monkey.Story();
        if (!WaitForCopy()) break;
        // A drag of the first marker off the letter starts a half-traced copy again.
        if (auto* copy = DragDrop::ActiveCopy(); Shown(copy->marker1.Get())) Drag(MarkerOnScreen(copy->marker1), {OnScreen(*copy, {300, 360})});
        Player().RunFrames(3);
        if (DragDrop::ActiveCopy()) {
            ASSERT_TRUE(TraceActiveCopy()) << Ctl().currentLetter << "\n" << monkey.Story();
        }
        Player().RunFrames(2);
    }
    EXPECT_GT(monkey.gestures(), 60);
    TraceToTheEnd();
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 5)) << monkey.Story();
    EXPECT_EQ(Prefs().GetInt("amy.StarsS1L1HW"), 4);
    EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1HW"), 1);
    std::vector<std::string> letters;
    for (const auto& entry : log.Entries())
        if (entry.text.rfind("InitializeLetters ", 0) == 0) letters.push_back(entry.text.substr(18));
    EXPECT_THAT(letters, ElementsAre("X", "I", "D", "O", "T", "S")) << "each letter once, in order";
    EXPECT_EQ(log.Count("Saved score for user amy on level 1 for handwriting game: 4 stars"), 1);
    EXPECT_LT(noMarker.longest(), 3.0) << "no marker to trace from " << noMarker.longestFrom() << " s\n" << monkey.Story();
}

}  // namespace
