// Handwriting's play scene traced with the pointer on virtual time: strokes in order, skipped
// or left checkpoints, two-stroke letters and the dot, the copies and letters of a level, its
// prompts, the way home, the hand-over to the hub's reward scene, and every sample letter traced
// from the hub's game menu.
#include <gmock/gmock.h>

#include <algorithm>

#include "Submodules/QDL_HW/tests/PlayFixture.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/tests/FromTheGameMenu.h"
#include "engine/ui/Polyline.h"

using namespace HandWritingTests;
using namespace Quendle::HandWriting;
using ::testing::ElementsAre;

namespace {

Engine::Vector2 LocalOf(const Engine::Ref<Engine::GameObject>& o) { return static_cast<Engine::Vector2>(o->transform().localPosition()); }

bool Shown(Engine::GameObject* o) {
    if (!o) return false;
    for (auto* g : o->GetComponents<Engine::Ui::Graphic>())
        if (!g->enabled()) return false;
    return true;
}

std::string LevelDocument(const std::vector<std::string>& letters) {
    std::string list;
    for (const auto& l : letters) list += (list.empty() ? "\"" : ", \"") + l + "\"";
    return "{\"levels\": [{\"level\": 1, \"letters\": [" + list + "]}]}";
}

TEST_F(PlayTest, AStrokeTracedInOrderAdvancesAtEachCheckpointAndFinishesTheCopy) {
    UseLetters(LevelDocument({"S", "A", "T", "P", "I", "N"}));
    auto& ctl = OpenLevel(1, 1);
    LetterScript& copy = Active();
    ASSERT_EQ(copy.gameObject().name(), "LetterS1");
    EXPECT_TRUE(Shown(copy.marker1.Get()));
    EXPECT_TRUE(Shown(copy.step1.Get()));
    EXPECT_FALSE(Shown(copy.step2.Get()));
    EXPECT_FALSE(Shown(Copy(2)->marker1.Get())) << "the other copies wait with their outlines only";
    EXPECT_TRUE(Shown(Copy(2)->outlineLetter.Get()));

    // One step at a time, the finger kept down: each checkpoint brings on the next step.
    const auto& shape = Shape("S");
    Engine::Vector2 at = MarkerOnScreen(copy.marker1);
    input_.Down(at);
    Player().RunFrame();
    for (std::size_t s = 0; s + 1 < shape.steps.size(); ++s) {
        std::vector<Engine::Vector2> path;
        for (auto p : shape.steps[s].path) path.push_back(OnScreen(copy, p));
        Drag(at, path, false);  // continues the same gesture: the press above is still down
        at = path.back();
        EXPECT_EQ(copy.currentStep, static_cast<int>(s) + 2);
        EXPECT_FALSE(Shown(copy.step1.Get()));
    }
    EXPECT_GT(TrailOf(copy.marker1.Get())->Length(), 100) << "the marker leaves its line";
    std::vector<Engine::Vector2> last;
    for (auto p : shape.steps.back().path) last.push_back(OnScreen(copy, p));
    Drag(at, last);
    EXPECT_TRUE(copy.IsFinished());
    EXPECT_TRUE(Shown(copy.completeLetter.Get()));
    EXPECT_FALSE(Shown(copy.outlineLetter.Get()));
    EXPECT_FALSE(Shown(copy.marker1.Get()));
    EXPECT_EQ(ctl.currentLetterNumber, 2);
    EXPECT_TRUE(Shown(Copy(2)->marker1.Get())) << "the next copy is ready";
    EXPECT_EQ(Copy(2)->currentStep, 1) << "the end of the finishing drag leaves the next copy as it was";
}

TEST_F(PlayTest, SkippingAheadLeavingThePathOrLiftingEarlyStartsTheCopyAgain) {
    UseLetters(LevelDocument({"S", "A", "T", "P", "I", "N"}));
    OpenLevel(1, 1);
    LetterScript& copy = Active();
    const auto& shape = Shape("S");
    const Engine::Vector2 start = LocalOf(copy.marker1);
    auto path = [&](std::size_t step) {
        std::vector<Engine::Vector2> out;
        for (auto p : shape.steps[step].path) out.push_back(OnScreen(copy, p));
        return out;
    };
    auto outside = OnScreen(copy, {-600, 500});
    struct Case {
        std::string what;
        std::vector<Engine::Vector2> moves;
    } cases[] = {
        // Straight to the second step's checkpoint around the outside of the letter.
        {"skipping ahead", {outside, OnScreen(copy, shape.steps[1].checkpoint)}},
        // The first step traced, then off the letter and let go.
        {"leaving the path", [&] { auto m = path(0); m.push_back(outside); return m; }()},
        // Two of the four steps, then the finger lifted.
        {"lifting early", [&] { auto m = path(0); auto n = path(1); m.insert(m.end(), n.begin(), n.end()); return m; }()},
    };
    for (const auto& c : cases) {
        Drag(MarkerOnScreen(copy.marker1), c.moves);
        Player().RunFrame();
        EXPECT_FALSE(copy.IsFinished()) << c.what;
        EXPECT_EQ(copy.currentStep, 1) << c.what;
        EXPECT_EQ(LocalOf(copy.marker1), start) << c.what << ": the marker goes back to its start";
        EXPECT_EQ(TrailOf(copy.marker1.Get())->Length(), 0) << c.what << ": its line is erased";
        EXPECT_TRUE(Shown(copy.step1.Get())) << c.what;
        EXPECT_FALSE(Shown(copy.step2.Get())) << c.what;
        EXPECT_EQ(Ctl().currentLetterNumber, 1) << c.what;
    }
    // After all that, the copy is still traced in one go.
    TraceCopy(copy, "S");
    EXPECT_TRUE(copy.IsFinished());
}

TEST_F(PlayTest, AFingerKeptDownAfterAFinishedCopyTracesNothingOnTheNext) {
    UseLetters(LevelDocument({"L", "S", "A", "T", "P", "I"}));
    auto& ctl = OpenLevel(1, 1);
    LetterScript& first = Active();
    std::vector<Engine::Vector2> path;
    for (auto p : Shape("L").steps[0].path) path.push_back(OnScreen(first, p));
    Drag(MarkerOnScreen(first.marker1), path, false);
    ASSERT_TRUE(first.IsFinished());
    ASSERT_EQ(ctl.currentLetterNumber, 2);
    const Engine::Vector2 left = LocalOf(first.marker1);
    // The same finger over to the next copy and down its letter: its hidden marker stays.
    LetterScript* second = Copy(2);
    std::vector<Engine::Vector2> over{MarkerOnScreen(second->marker1)};
    for (auto p : Shape("L").steps[0].path) over.push_back(OnScreen(*second, p));
    Drag(path.back(), over, false);
    Lift(over.back());
    Player().RunFrames(3);
    EXPECT_EQ(LocalOf(first.marker1), left) << "the finished copy's marker stopped where it was";
    EXPECT_EQ(ctl.currentLetterNumber, 2) << "the second copy needs its own line";
    EXPECT_FALSE(second->IsFinished());
    EXPECT_EQ(TrailOf(second->marker1.Get())->Length(), 0);
    EXPECT_TRUE(TraceActiveCopy());
    EXPECT_TRUE(TraceActiveCopy());
}

TEST_F(PlayTest, AFailedTryPutsEveryMarkerBackAtItsStrokesStart) {
    UseLetters(LevelDocument({"X", "K", "S", "A", "T", "P"}));
    auto& ctl = OpenLevel(1, 1);
    for (const char* letter : {"X", "K"}) {
        ASSERT_TRUE(WaitForCopy()) << letter;
        ASSERT_EQ(ctl.currentLetter, letter);
        LetterScript& copy = Active();
        const auto& shape = Shape(letter);
        std::vector<Engine::Vector2> stroke;
        for (auto p : shape.steps[0].path) stroke.push_back(OnScreen(copy, p));
        Drag(MarkerOnScreen(copy.marker1), stroke);
        ASSERT_EQ(copy.currentStep, 2) << letter;
        // The first marker pressed where it rests on the first checkpoint, then the second
        // stroke drawn off the letter.
        Tap(MarkerOnScreen(copy.marker1));
        Drag(MarkerOnScreen(copy.marker2), {OnScreen(copy, {300, -340})});
        Player().RunFrames(5);
        EXPECT_EQ(LocalOf(copy.marker1), shape.marker1) << letter;
        EXPECT_EQ(LocalOf(copy.marker2), shape.marker2) << letter;
        EXPECT_EQ(copy.currentStep, 1) << letter << ": the first stroke is to be traced again";
        EXPECT_FALSE(Shown(copy.marker2.Get())) << letter;
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(TraceActiveCopy()) << letter << " copy " << n;
        Player().RunFrames(2);
    }
}

TEST_F(PlayTest, OnlyTheLettersOwnPathTracesIt) {
    UseLetters(LevelDocument({"D", "O", "S", "A", "T", "P"}));
    auto& ctl = OpenLevel(1, 1);
    struct Case {
        const char* letter;
        const char* what;
        std::vector<Engine::Vector2> path;  // in the letter's units
    } cases[] = {
        // The bowl as for "a", then the stem from the bowl's side down: no ascender.
        {"D", "d without its ascender", {}},
        // Straight down the middle and back up.
        {"O", "o as a line", {{0, 110}, {0, -170}, {0, 110}}},
    };
    {
        const auto& d = Shape("D");
        for (std::size_t s = 0; s < 2; ++s)
            for (auto p : d.steps[s].path) cases[0].path.push_back(p);
        cases[0].path.push_back({d.steps[1].checkpoint.x, 110});
        cases[0].path.push_back(d.steps[2].checkpoint);
    }
    for (const auto& c : cases) {
        ASSERT_TRUE(WaitForCopy()) << c.what;
        ASSERT_EQ(ctl.currentLetter, c.letter);
        LetterScript& copy = Active();
        std::vector<Engine::Vector2> path;
        for (auto p : c.path) path.push_back(OnScreen(copy, p));
        Drag(MarkerOnScreen(copy.marker1), path);
        Player().RunFrame();
        EXPECT_FALSE(copy.IsFinished()) << c.what;
        EXPECT_EQ(ctl.currentLetterNumber, 1) << c.what;
        EXPECT_EQ(copy.currentStep, 1) << c.what;
        // Its own path traces it.
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(TraceActiveCopy()) << c.letter << " copy " << n;
        Player().RunFrames(2);
    }
}

TEST_F(PlayTest, TwoStrokeLettersFinishWithTheSecondMarkerOrTheDot) {
    UseLetters(LevelDocument({"T", "I", "K", "X", "J", "F"}));
    auto& ctl = OpenLevel(1, 1);
    for (const char* letter : {"T", "I", "K", "X", "J", "F"}) {
        ASSERT_TRUE(WaitForCopy()) << letter;
        ASSERT_EQ(ctl.currentLetter, letter);
        LetterScript& copy = Active();
        const auto& shape = Shape(letter);
        const int first = FirstStrokeLength(letter);
        // The first stroke, and on past its end: the marker stops at its last checkpoint.
        std::vector<Engine::Vector2> path;
        for (const auto& step : shape.steps)
            if (step.stroke == 0)
                for (auto p : step.path) path.push_back(OnScreen(copy, p));
        path.push_back(OnScreen(copy, {300, -350}));
        Drag(MarkerOnScreen(copy.marker1), path);
        EXPECT_EQ(copy.currentStep, first + 1) << letter;
        EXPECT_LT(Engine::Vector2::Distance(LocalOf(copy.marker1), shape.steps[static_cast<std::size_t>(first - 1)].checkpoint), 100)
            << letter << ": the marker stopped at the stroke's end";
        EXPECT_TRUE(Shown(copy.marker2.Get())) << letter << ": lifting the finger brings out the second marker";
        EXPECT_TRUE(TrailOf(copy.marker1.Get())->Length() > 0) << letter;

        // The second stroke: the dot is a tap; K's needs two drags, its marker stopping halfway.
        if (SecondStrokeIsTap(letter)) {
            Tap(MarkerOnScreen(copy.marker2));
        } else {
            int dragsLeft = 0;
            for (const auto& step : shape.steps) dragsLeft += step.stroke == 1;
            dragsLeft = letter == std::string("K") ? dragsLeft : 1;
            std::size_t next = static_cast<std::size_t>(first);
            for (int d = 0; d < dragsLeft; ++d) {
                std::vector<Engine::Vector2> second;
                std::size_t until = dragsLeft == 1 ? shape.steps.size() : next + 1;
                for (std::size_t s = next; s < until; ++s)
                    for (auto p : shape.steps[s].path) second.push_back(OnScreen(copy, p));
                EXPECT_FALSE(copy.IsFinished()) << letter << " before drag " << d + 1;
                Drag(MarkerOnScreen(copy.marker2), second);
                next = until;
            }
        }
        EXPECT_TRUE(copy.IsFinished()) << letter;
        EXPECT_FALSE(Shown(Copy(2)->marker2.Get())) << letter << ": the next copy starts with its first marker only";
        // The other two copies, as a child would trace them.
        for (int n = 2; n <= 3; ++n) {
            ASSERT_TRUE(WaitForCopy()) << letter;
            EXPECT_TRUE(TraceActiveCopy()) << letter << " copy " << n;
        }
        Player().RunFrames(2);
    }
    EXPECT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 2));
}

TEST_F(PlayTest, ALevelPlaysSixLettersThreeTimesAndLeavesToTheRewardSceneWithItsStars) {
    UseLetters(LevelDocument({"L", "K", "C", "O", "L", "V", "M", "S"}));
    struct Case {
        int stage;
    } cases[] = {{1}, {3}};
    for (const auto& c : cases) {
        Quendle::Container::GlobalData::Instance().HWLevelScore = 0;
        Prefs().DeleteKey("amy.PlayedS1L1HW");
        Prefs().DeleteKey("amy.StarsS1L1HW");
        Engine::LogCapture log;
        openings_.Clear();
        OpenLevel(c.stage, 1);
        auto traced = TraceToTheEnd();
        EXPECT_THAT(traced, ElementsAre("L", "K", "C", "O", "L", "V")) << "only the first six";
        ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 2)) << "stage " << c.stage;
        EXPECT_EQ(openings_("RewardScene"), 1);
        // The same keys whatever the stage: the game menus read them so.
        EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1HW"), 1);
        EXPECT_EQ(Prefs().GetInt("amy.StarsS1L1HW"), 4);
        auto& hub = Quendle::Container::GlobalData::Instance();
        EXPECT_EQ(hub.LastPlayedGame, "HW");
        EXPECT_EQ(hub.HWLevelScore, 4);
        EXPECT_TRUE(log.Contains("Saved score for user amy on level 1 for handwriting game: 4 stars"));
    }
}

TEST_F(PlayTest, EachLetterSaysTimeToWriteThenItsSoundAndTheSecondCopyPracticeAgain) {
    UseLetters(LevelDocument({"K", "L", "C", "O", "V", "M"}));
    OpenLevel(1, 1);
    auto& ctl = Ctl();
    ASSERT_TRUE(Player().RunUntil([&] { return ClipsPlayed().size() >= 2; }, 10));
    EXPECT_THAT(ClipsPlayed(), ElementsAre(kTimeToWriteKey, "c1")) << "K speaks C's clip";
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(WaitForCopy());
        ASSERT_TRUE(TraceActiveCopy());
        Player().RunFrames(2);
        if (n == 1) {
            EXPECT_EQ(ClipsPlayed().back(), kLetsPracticeAgainKey);
        } else if (n == 2) {
            EXPECT_EQ(ClipsPlayed().size(), 3u) << "the third copy starts silently";
        }
    }
    ASSERT_TRUE(WaitForCopy());
    EXPECT_EQ(ctl.currentLetter, "L");
    ASSERT_TRUE(Player().RunUntil([&] { return ClipsPlayed().size() >= 5; }, 10));
    EXPECT_EQ(ClipsPlayed()[3], kTimeToWriteKey);
    EXPECT_EQ(ClipsPlayed()[4], "l1");
}

TEST_F(PlayTest, TheHomeButtonLeavesForTheGameMenuRecordingNothing) {
    UseLetters(LevelDocument({"S", "A", "T", "P", "I", "N"}));
    Quendle::Container::GlobalData::Instance().LastPlayedGame = "SnS";
    OpenLevel(1, 1);
    ASSERT_TRUE(TraceActiveCopy());
    ASSERT_TRUE(input_.Click("HomeButton"));
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 2));
    EXPECT_FALSE(Prefs().HasKey("amy.PlayedS1L1HW"));
    EXPECT_FALSE(Prefs().HasKey("amy.StarsS1L1HW"));
    EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "SnS");
}

TEST_F(PlayTest, ALevelWithoutLettersGoesBackToTheMenuAndOneWithFewLettersPlaysThose) {
    Engine::LogCapture log;
    UseLetters("{\"levels\": [{\"level\": 1, \"letters\": [\"S\", \"A\", \"T\", \"P\", \"I\", \"N\"]},"
               " {\"level\": 2, \"letters\": [\"L\", \"O\"]}]}");
    // No entry for level 3: an error, back to the game menu, nothing recorded.
    SignIn(1, 1, 3);
    Player().LoadScene(kMainScenePath);
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 2));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The letters document lists no letters for level 3"));
    EXPECT_FALSE(Prefs().HasKey("amy.PlayedS1L3HW"));

    // Two letters for level 2: both are played, then the level ends as any other.
    OpenLevel(1, 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "The letters document lists 2 letters for level 2; the level plays those"));
    EXPECT_THAT(TraceToTheEnd(), ElementsAre("L", "O"));
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 2));
    EXPECT_EQ(Prefs().GetInt("amy.StarsS1L2HW"), 4);
}

TEST_F(PlayTest, ALettersDocumentThatCannotBeReadGoesBackToTheMenuWithTheGamesError) {
    struct Case {
        const char* text;  // the document; none: there is none
        const char* error;
    } cases[] = {
        {"{\"levels\": [{\"level\": 1, \"letters\": [\"S\"", "The letters document could not be read"},
        {"[\"S\", \"A\"]", "The letters document could not be read"},
        {nullptr, "The letters document could not be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no document");
        UseLetters(c.text ? c.text : "");
        if (!c.text) fs::remove(Temp() / "content" / "Letters");
        Quendle::Container::GlobalData::Instance().LastPlayedGame = "SnS";
        Engine::LogCapture log;
        openings_.Clear();
        SignIn(1, 1, 1);
        Player().LoadScene(kMainScenePath);
        EXPECT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 2)) << log.Dump();
        EXPECT_TRUE(log.ContainsSubstring(c.error)) << log.Dump();
        EXPECT_EQ(openings_("GameSelectStage1"), 1);
        EXPECT_FALSE(Prefs().HasKey("amy.PlayedS1L1HW"));
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "SnS");
    }
}

TEST_F(PlayTest, ALetterWithoutItsTemplateGoesBackToTheMenuWithTheGamesError) {
    struct Case {
        const char* name;
        const char* letters;              // the level's letters in the document
        std::vector<std::string> traced;  // the letters traced before the one without a template
        const char* error;
    } cases[] = {
        {"the first letter", R"(["s", "A", "T", "P", "I", "N"])", {}, "The letter s could not be made"},
        {"the third letter", R"(["S", "A", "7", "P", "I", "N"])", {"S", "A"}, "The letter 7 could not be made"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseLetters(std::string(R"({"levels": [{"level": 1, "letters": )") + c.letters + "}]}");
        Quendle::Container::GlobalData::Instance().LastPlayedGame = "SnS";
        Engine::LogCapture log;
        openings_.Clear();
        SignIn(1, 1, 1);
        Player().LoadScene(kMainScenePath);
        EXPECT_EQ(TraceToTheEnd(), c.traced);
        EXPECT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 2)) << log.Dump();
        const auto& entries = log.Entries();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
            return e.level == Engine::LogLevel::Error && e.text.rfind(c.error, 0) == 0;
        })) << log.Dump();
        EXPECT_EQ(openings_("GameSelectStage1"), 1);
        EXPECT_EQ(openings_("RewardScene"), 0);
        EXPECT_FALSE(Prefs().HasKey("amy.PlayedS1L1HW"));
        EXPECT_FALSE(Prefs().HasKey("amy.StarsS1L1HW"));
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "SnS");
    }
}

TEST_F(PlayTest, HomeAtTheMomentTheLastLetterIsDoneLosesNothingOfTheLevel) {
    // The game has no celebration: the level's result is recorded in the call that finishes
    // its last copy, and the reward scene opens at the next frame, before any press can reach
    // Home. Home in that very moment (the same frame) must not turn the hand-over round.
    UseLetters(LevelDocument({"L", "O", "C", "V", "M", "S"}));
    Quendle::Container::GlobalData::Instance().LastPlayedGame = "SnS";
    openings_.Clear();
    auto& ctl = OpenLevel(1, 1);
    ctl.sublevel = ctl.LettersInLevel();
    ctl.currentLetterNumber = 3;
    ctl.Complete();
    ctl.OnHomeClick();
    EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1HW"), 1);
    EXPECT_EQ(Prefs().GetInt("amy.StarsS1L1HW"), 4);
    EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "HW");
    EXPECT_EQ(Quendle::Container::GlobalData::Instance().HWLevelScore, 4);
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 1));
    Player().RunFrames(3);
    EXPECT_EQ(ActiveScene(), "RewardScene");
    EXPECT_EQ(openings_("GameSelectStage1"), 0);
}

// Every stage-1 sample letter, as a stage-1 learner traces them: signed in against the
// back-end, each level of the letters document opened from her map and its game menu, through
// the loading screen, traced to the reward scene; its stars kept, its level score on the
// back-end, a sticker picked, the menu's diamond, and back to the map for the next level, which
// the finished one has unlocked.
class FromTheMenu : public QuendleTest::FromTheGameMenu<PlayTest> {};

TEST_F(FromTheMenu, EveryStageOneSampleLetterIsTracedFromTheGameMenuToTheRewardScene) {
    const auto& ann = Quendle::Backend::TestAccounts::Ann;
    auto letters = Engine::Json::FromJson<::Letters>(*Engine::Store::Files::Read(fs::path(QuendleTest::ContentRoot()) / "Letters"));
    ASSERT_TRUE(letters);
    const int levels = static_cast<int>(letters->levels.size());
    ASSERT_GT(levels, 0);
    ASSERT_NO_FATAL_FAILURE(SignInToTheMap(ann));
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE(Engine::Format("level {0}", level));
        ASSERT_NO_FATAL_FAILURE(OpenGameMenu(ann, level));
        ASSERT_NO_FATAL_FAILURE(LaunchGame("HandWritingButton", "MainScene"));
        ASSERT_TRUE(WaitForCopy()) << "the first letter was not shown";
        const auto& listed = letters->levels[static_cast<std::size_t>(level - 1)].letters;
        std::vector<std::string> wanted(listed.begin(), listed.begin() + std::min<std::ptrdiff_t>(6, std::ssize(listed)));
        EXPECT_EQ(TraceToTheEnd(), wanted);
        ASSERT_TRUE(RunUntilScene("RewardScene", 2));
        EXPECT_EQ(Prefs().GetInt(Engine::Format("ann.StarsS1L{0}HW", level)), 4);
        EXPECT_EQ(Prefs().GetInt(Engine::Format("ann.PlayedS1L{0}HW", level)), 1);
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().LastPlayedGame, "HW");

        // The game sends nothing itself; the reward scene sends the level's score, 4 for a
        // stage-1 Handwriting level, and the sticker.
        const auto levelScores = Answered("score", static_cast<std::size_t>(level));
        ASSERT_EQ(levelScores.size(), static_cast<std::size_t>(level));
        EXPECT_EQ(levelScores.back().Form("level"), std::to_string(level));
        EXPECT_EQ(levelScores.back().Form("level_score"), "4");
        ASSERT_NO_FATAL_FAILURE(PickAStickerAndReturn(1));
        EXPECT_EQ(Answered("sticker", static_cast<std::size_t>(level)).size(), static_cast<std::size_t>(level));
        EXPECT_EQ(MarksShown("hw"), 4);
        ASSERT_NO_FATAL_FAILURE(BackToTheMap(1));
    }
    EXPECT_TRUE(Answered("gameScore").empty());
    EXPECT_EQ(backend_.Data().LevelScores(IdOf(ann), 1, levels), std::vector<int>(static_cast<std::size_t>(levels), 4));
}

}  // namespace
