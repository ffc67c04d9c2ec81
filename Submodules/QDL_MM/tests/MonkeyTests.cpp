// A restless child let loose on the Mega Match scene: seeded taps, double taps, holds, drags and
// swipes on the wrong answers, Repeat, the question's picture and anywhere, while the guide
// speaks and after; then the level is played to its end by its right answers. The level must
// still end on the reward scene with each question recorded once with the mistakes actually
// made, the answers put back where they rest, one celebration, and the answers never off for more
// than a few seconds while nothing is said.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Submodules/QDL_MM/AnswerContainerInner.h"
#include "Submodules/QDL_MM/tests/MmSceneFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Monkey.h"
#include "engine/ui/Raycast.h"

namespace MmTest {
namespace {

class MmMonkey : public MmScene {
protected:
    // Every answer part of the three layouts, shown or not.
    static std::vector<AnswerAbstract*> AllParts() {
        std::vector<AnswerAbstract*> parts;
        auto* area = Controller().answerContainer();
        for (auto* layout : {area->Answers2.Get(), area->Answers3.Get(), area->Answers4.Get()})
            for (auto& slot : layout->Answers) {
                parts.push_back(slot->image.Get());
                parts.push_back(slot->text.Get());
            }
        return parts;
    }
};

TEST_F(MmMonkey, ARestlessChildCannotBreakTheLevel) {
    for (std::uint32_t seed : {5u, 17u}) {
        SCOPED_TRACE(seed);
        Prefs().DeleteKey(QuestionKey("amy", 1, 1, "", 1));
        ASSERT_TRUE(Open(1, 1, 1));
        const auto set = Set();
        std::map<AnswerAbstract*, std::pair<Engine::Vector3, Engine::Vector3>> rest;
        for (auto* part : AllParts()) rest[part] = {part->transform().localPosition(), part->transform().localScale()};

        // Watched at the end of every frame: the mistakes made per question, how long the
        // answers are off while nothing is said, and the state once the level has ended.
        std::map<int, int> mistakes;
        int seenMistakes = 0;
        Engine::Ui::LongestStretch offWhileQuiet;
        bool restChecked = false;
        const int system = Player().runtime().AddSystem(Engine::FramePhase::EndOfFrame, [&] {
            if (!MainSceneScript::instance() || ActiveScene() != "MMMainScene") return;
            auto& main = Controller();
            const int made = main.scoringScript()->mistakesMade;
            if (made > seenMistakes) mistakes[Shown().question] += made - seenMistakes;
            seenMistakes = made;
            offWhileQuiet.Sample(!main.LevelEnded() && !main.ZovSpeaking() && !main.AnswersOpen(),
                                 Player().runtime().unscaledTime());
        });
        Engine::Ui::Monkey monkey(Player(), {.seed = seed,
                                             .buttons = {"RepeatButton", "QuestionImage"},
                                             .spots = [this] {
                                                 std::vector<Engine::Vector2> spots;
                                                 if (!MainSceneScript::instance()) return spots;
                                                 // The wrong answers: the child finds them often, the right ones by chance.
                                                 for (std::size_t slot = 1; slot <= Shown().answers.size(); ++slot)
                                                     if (!Shown().answers[slot - 1].correct)
                                                         if (auto* o = Engine::GameObject::Find(Part(static_cast<int>(slot))))
                                                             spots.push_back(Engine::Ui::ScreenCenter(*o));
                                                 return spots;
                                             }});
        monkey.avoid = {"HomeButton"};
        monkey.Play(30, [] { return ActiveScene() == "MMMainScene"; });

        // Then the level to its end by its right answers.
        while (ActiveScene() == "MMMainScene" && !Controller().LevelEnded()) ASSERT_TRUE(AnswerRight()) << monkey.Story();
        if (ActiveScene() == "MMMainScene") {
            Player().RunFor(0.5);
            int celebrations = 0;
            for (auto* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
                celebrations += root->name().rfind("Stage1_", 0) == 0;
            EXPECT_EQ(celebrations, 1);
            EXPECT_EQ(Shown().question, set.back().question) << "the last question behind the celebration";
            for (auto& [part, where] : rest) {
                EXPECT_EQ(part->transform().localPosition(), where.first) << part->name() << " left out of place";
                EXPECT_EQ(part->transform().localScale(), where.second) << part->name();
            }
            restChecked = true;
        }
        ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 10)) << "the level can still be finished\n" << monkey.Story();
        Player().runtime().RemoveSystem(system);

        auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / ScoreFileName(1, 1, "")));
        ASSERT_TRUE(record);
        ASSERT_EQ(record->questions.size(), set.size()) << monkey.Story();
        std::set<int> numbers;
        for (const auto& q : record->questions) {
            EXPECT_TRUE(numbers.insert(q.question_num).second) << "question " << q.question_num << " recorded twice";
            EXPECT_EQ(q.mistakes_made, mistakes[q.question_num]) << "question " << q.question_num;
        }
        EXPECT_LT(offWhileQuiet.longest(), 3.0) << "the answers were off from " << offWhileQuiet.longestFrom()
                                                << " s while nothing was said\n" << monkey.Story();
        EXPECT_FALSE(Engine::Ui::EventSystem::Ensure().isPointerDown());
        int made = 0;
        for (const auto& [q, n] : mistakes) made += n;
        RecordProperty("mistakes_" + std::to_string(seed), made);
        RecordProperty("rest_checked_" + std::to_string(seed), restChecked ? 1 : 0);
    }
}

}  // namespace
}  // namespace MmTest
