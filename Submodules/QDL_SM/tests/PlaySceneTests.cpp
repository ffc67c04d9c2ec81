// The play scene played by pointer as a child would: reels swiped up and down, right and wrong
// answers, split vowels, a level resumed after a restart, listening again, the tutorial, the
// home button, and the last turn saving the attempt and handing over to the hub.
#include <set>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/ScoreRules.h"
#include "Submodules/QDL_SM/tests/SmSceneFixture.h"
#include "engine/core/Animator.h"
#include "engine/core/Text.h"
#include "engine/media/AudioSource.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/media/ScreenSleep.h"
#include "engine/ui/Button.h"

namespace SmTest {
namespace {

class SmPlay : public SmScene {};

std::string Label(const char* path) {
    auto* object = Engine::GameObject::Find(path);
    auto* label = object ? object->GetComponentInChildren<Engine::Ui::Text>(true) : nullptr;
    return label ? label->text() : std::string("?");
}

// The reel of the current pair whose code has to change, and one whose code has to stay.
int ChangedReel() {
    const auto* t = SmScene::Ticker();
    for (std::size_t b = 0; b < t->answerSounds.size(); ++b)
        if (JSONReader::GetKeyFromCode(t->startingSounds[b]).character != JSONReader::GetKeyFromCode(t->answerSounds[b]).character)
            return static_cast<int>(b) + 1;
    return 0;
}
int StayingReel() {
    const auto* t = SmScene::Ticker();
    for (std::size_t b = 0; b < t->answerSounds.size(); ++b)
        if (t->startingSounds[b] == t->answerSounds[b]) return static_cast<int>(b) + 1;
    return 0;
}

std::optional<LevelScore> Record(const fs::path& file) {
    auto record = Engine::Json::FromJson<LevelScore>(Slurp(file));
    if (!record) return std::nullopt;
    return *record;
}

// The index of the last pair's start word in level 1 of stage 1 of the sample content.
int LastPairOfLevelOne() {
    return static_cast<int>(Engine::Json::FromJson<JsonStageQuestions>(
                                Slurp(SourceRoot() / "content/Assets/Submodules/QDL_SM/Addressable_Resources/"
                                                     "JSONFiles/questions_stage1.json"))
                                ->levels[0]
                                .questions.size()) -
           2;
}

TEST_F(SmPlay, ASwipeTurnsAReelByOneCellWhateverItsLength) {
    ASSERT_TRUE(OpenLevel());
    auto* reel = Reel(1);
    const int codes = reel->CodeCount();
    const std::string start = Selects(1);
    EXPECT_EQ(Shows(1), start) << "the window shows the start word's letter";
    struct Case {
        float dy;
        int steps;
        int by;
    };
    const Case cases[] = {{25, 1, +1}, {400, 8, +1}, {-30, 2, -1}, {-650, 12, -1}, {-14, 1, -1}, {90, 3, +1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "swipe of " << c.dy << " in " << c.steps << " moves");
        const int before = reel->codeNum % codes;
        Swipe(1, c.dy, c.steps);
        EXPECT_EQ(reel->codeNum % codes, (before + c.by + codes) % codes);
        // It rests exactly on a cell, and the window shows the code the reel selects.
        const int shown = reel->codeNum == 0 ? codes : reel->codeNum;
        EXPECT_FLOAT_EQ(reel->transform().localPosition().y, 70.0f * static_cast<float>(shown) + 35);
        EXPECT_EQ(Shows(1), Selects(1));
    }
    EXPECT_EQ(Selects(1), start) << "three cells up and three down";

    // Every code of the reel comes round once and the reel wraps back to its start, both ways.
    for (float dy : {150.0f, -150.0f}) {
        std::set<std::string> seen;
        for (int i = 0; i < codes; ++i) {
            seen.insert(reel->selectedCode().value_or("?"));
            Swipe(1, dy);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), codes);
        EXPECT_EQ(Selects(1), start);
    }

    // A turn moves the strip five units a frame, fourteen frames a cell.
    const float from = reel->transform().localPosition().y;
    Input().DragAt(Window(1), {Window(1).x, Window(1).y + 60}, 1);
    int frames = 0;
    while (reel->IsTurning() && frames < 100) {
        Player().RunFrame();
        ++frames;
    }
    const float moved = reel->transform().localPosition().y - from;
    EXPECT_TRUE(moved == 70 || moved == 70 - 70.0f * static_cast<float>(codes)) << moved;
    EXPECT_LE(frames, 14);
}

TEST_F(SmPlay, TheArrowsTurnAReelOneCellAndWhatTakesNoPressNowLooksOff) {
    Player().LoadScene(kMainScenePath);
    // Until the reels are set up they take no turn: nor do the arrows.
    ASSERT_TRUE(Player().RunUntil([] { return Reel(1) && Engine::GameObject::Find("Up1"); }, 10));
    auto* up = Engine::GameObject::Find("Up1")->GetComponent<Engine::Ui::Button>();
    auto* down = Engine::GameObject::Find("Down1")->GetComponent<Engine::Ui::Button>();
    ASSERT_TRUE(up && down);
    ASSERT_FALSE(Reel(1)->active);
    EXPECT_FALSE(up->IsInteractable());
    EXPECT_LT(up->GetComponent<Engine::Ui::Text>()->color.a, 1.0f) << "an arrow that is off looks off";
    // While the guide gives the instruction the check and the pictures take no press, and look it.
    ASSERT_TRUE(Player().RunUntil([] { return Ticker() && Ticker()->guideBusy() && Controller()->zovAudio->isPlaying(); }, 10));
    for (const char* name : {"SubmitButton", "StartingImage", "AnswerImage"}) {
        auto* b = Engine::GameObject::Find(name)->GetComponent<Engine::Ui::Button>();
        EXPECT_FALSE(b->IsInteractable()) << name;
        EXPECT_LT(b->image()->color.a, 1.0f) << name;
    }
    ASSERT_TRUE(WaitForTurn());
    Player().RunFrame();
    for (const char* name : {"SubmitButton", "StartingImage", "AnswerImage"}) {
        auto* b = Engine::GameObject::Find(name)->GetComponent<Engine::Ui::Button>();
        EXPECT_TRUE(b->IsInteractable()) << name;
        EXPECT_FLOAT_EQ(b->image()->color.a, 1.0f) << name;
    }
    EXPECT_TRUE(up->IsInteractable());
    EXPECT_FLOAT_EQ(up->GetComponent<Engine::Ui::Text>()->color.a, 1.0f);
    auto* reel = Reel(1);
    const int codes = reel->CodeCount();
    struct Case {
        const char* arrow;
        int by;
    } cases[] = {{"Up1", +1}, {"Up1", +1}, {"Down1", -1}, {"Down1", -1}, {"Down1", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrow);
        const int before = reel->codeNum % codes;
        ASSERT_TRUE(Input().Click(c.arrow));
        ASSERT_TRUE(Player().RunUntil([reel] { return !reel->spin && !reel->IsTurning(); }, 2));
        EXPECT_EQ(reel->codeNum % codes, (before + c.by + codes) % codes);
        EXPECT_EQ(Shows(1), Selects(1));
    }
    // A second press while the reel turns is not a second cell.
    const int before = reel->codeNum % codes;
    ASSERT_TRUE(Input().Click("Up1"));
    ASSERT_TRUE(Input().Click("Up1"));
    ASSERT_TRUE(Player().RunUntil([reel] { return !reel->spin && !reel->IsTurning(); }, 2));
    EXPECT_EQ(reel->codeNum % codes, (before + 1) % codes);
}

TEST_F(SmPlay, AWrongAnswerGetsAReactionAndTheRightOneMovesTheChainOn) {
    ASSERT_TRUE(OpenLevel());
    const auto chain = JSONReader::Questions();
    const int changed = ChangedReel(), staying = StayingReel();
    ASSERT_GT(changed, 0);
    ASSERT_GT(staying, 0);
    const std::string startCode = Ticker()->startingSounds[static_cast<std::size_t>(changed - 1)];

    // A reel that had to stay is turned and the one that had to change is left: two mistakes.
    Swipe(staying, 100);
    const std::string strayCode = Reel(staying)->selectedCode().value_or("?");
    ASSERT_TRUE(Input().Click("SubmitButton"));
    auto& guide = *Controller()->zov;
    ASSERT_FALSE(guide.playedStates().empty());
    EXPECT_EQ(guide.playedStates().back().rfind("mistake_", 0), 0u) << guide.playedStates().back();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Reel(staying)->selectedCode(), strayCode) << "the reels stay where the learner put them";
    EXPECT_TRUE(AttemptFiles().empty()) << "a wrong answer saves nothing";

    // Put right, the answer moves the chain on.
    Answer();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Ticker()->starting_question.word, chain[1].word);
    EXPECT_EQ(Ticker()->answer_question.word, chain[2].word);
    EXPECT_EQ(Label("ProgressBar/Text"), Engine::Format("1 of {0}", chain.size() - 1));
    EXPECT_EQ(Prefs().GetInt("amy.CurrentQuestion_1.1", -1), 1);

    ASSERT_EQ(AttemptFiles().size(), 1u);
    auto record = Record(AttemptFiles()[0]);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->questions.size(), 1u);
    const auto& turn = record->questions[0];
    EXPECT_EQ(turn.question_id, 0);
    EXPECT_EQ(turn.incorrect_slots_selected, 1);
    EXPECT_EQ(turn.incorrect_codes_selected[static_cast<std::size_t>(changed - 1)].incorrect_codes,
              std::vector<std::string>{startCode});
    std::vector<std::string> mistakes = {chain[1].categories[0], "BAD_SLOT"};
    if (staying < changed) std::swap(mistakes[0], mistakes[1]);
    EXPECT_EQ(turn.mistake_codes, mistakes);
    EXPECT_EQ(turn.question_score, 0);
    EXPECT_EQ(record->vowel_slots, std::vector<int>{2});
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Field(Uploads()[0], "game_score"), "0");
}

TEST_F(SmPlay, ASplitVowelShowsAcrossTwoReelsAndIsLeftOutOfTheCheckOnItsSecondReel) {
    SignIn(2, 2, 4, "a-e");
    ASSERT_TRUE(OpenLevel());
    ASSERT_EQ(Reels(), 4);
    // The sound's first pair adds a split vowel on reel 2; reel 4 holds its empty cell.
    const auto& answer = Ticker()->answerSounds;
    ASSERT_TRUE(IsSplitCode(answer[1])) << answer[1];
    const std::string letters = JSONReader::GetKeyFromCode(answer[1]).character;
    const std::string emptyLetters = Shows(4);
    auto sparkle = [](const char* name) { return Engine::GameObject::Find(name)->GetComponent<Engine::Animator>(); };

    ASSERT_TRUE(TurnTo(2, letters));
    EXPECT_EQ(Shows(2), letters) << "the letters show whole until the sparkle";
    Player().RunFor(1.2);
    EXPECT_EQ(Shows(2), SplitFirstLetters(letters));
    EXPECT_EQ(Shows(4), SplitSecondLetters(letters));
    EXPECT_EQ(sparkle("Sparkle_2")->currentStateName(), "sparkle");
    EXPECT_TRUE(Ticker()->IsSmile());

    // Reset puts reel 2 back on the start word's vowel: the split goes with it.
    ASSERT_TRUE(Input().Click("ResetButton"));
    Player().RunFor(1.2);
    EXPECT_NE(Selects(2), letters);
    EXPECT_EQ(Shows(4), emptyLetters);
    EXPECT_EQ(sparkle("Sparkle_2")->currentStateName(), "Sparkle_Backwards");
    EXPECT_FALSE(Ticker()->IsSmile());

    // Turned there again and submitted, the pair is right although reel 4 shows no code of its own.
    Answer();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Label("ProgressBar/Text"), Engine::Format("1 of {0}", JSONReader::Questions().size() - 1));
    auto record = Record(AttemptFiles().at(0));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->questions.at(0).question_score, 2);
    EXPECT_EQ(record->num_slots, 4);
    // The next pair starts with the split vowel still shown where the answer left it.
    EXPECT_EQ(Shows(2), SplitFirstLetters(letters));
    EXPECT_EQ(Shows(4), SplitSecondLetters(letters));
}

TEST_F(SmPlay, ALevelLeftAfterTwoTurnsGoesOnAfterARestartInTheSameAttempt) {
    ASSERT_TRUE(OpenLevel());
    const auto chain = JSONReader::Questions();
    ASSERT_GE(chain.size(), 4u);
    for (int turn = 0; turn < 2; ++turn) {
        Answer();
        ASSERT_TRUE(WaitForTurn());
    }
    ASSERT_EQ(AttemptFiles().size(), 1u);
    const fs::path file = AttemptFiles()[0];

    Player().RunFor(3);  // a while later the program is closed
    RestartProgram(1, 1, 1);
    ASSERT_TRUE(OpenLevel());
    EXPECT_EQ(Ticker()->starting_question.word, chain[2].word);
    EXPECT_EQ(Label("ProgressBar/Text"), Engine::Format("2 of {0}", chain.size() - 1));
    for (std::size_t turn = 2; turn + 1 < chain.size(); ++turn) {
        Answer();
        if (turn + 2 < chain.size()) {
            ASSERT_TRUE(WaitForTurn());
        }
    }
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 20));

    ASSERT_EQ(AttemptFiles(), std::vector<fs::path>{file}) << "one attempt, one file";
    auto record = Record(file);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->questions.size(), chain.size() - 1);
    for (std::size_t i = 0; i < record->questions.size(); ++i) EXPECT_EQ(record->questions[i].question_id, static_cast<int>(i));
    EXPECT_FLOAT_EQ(record->game_percent, 1.0f);
    EXPECT_EQ(Field(Uploads().back(), "game_score"), "4");
    EXPECT_EQ(Prefs().GetInt("amy.CurrentQuestion_1.1", -1), 0) << "the next visit starts the chain again";
}

TEST_F(SmPlay, TheLastTurnSavesTheStarsAndHandsOverByRoleAndStage) {
    struct Case {
        const char* who;
        bool teacher;
        int activeStage;
        const char* scene;
    };
    const Case cases[] = {
        {"a learner in her own stage", false, 1, "RewardScene"},
        {"a learner in another stage", false, 2, "GameEndScreen"},
        {"a teacher", true, 1, "GameEndScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        RestartProgram(1, c.activeStage, 1);
        if (c.teacher) {
            TheUser().newUserFromLocalData(Hub::Models::UserData("amy", "Teacher", 1, 11));
            SignIn(1, c.activeStage, 1);
        }
        Hub::GlobalData::Instance().LastPlayedGame = "WB";
        Hub::GlobalData::Instance().SMLevelScore = 0;
        Prefs().DeleteKey("amy.PlayedS1L1SM");
        // Each case is a first attempt (the restarted clock would give the same attempt time).
        Prefs().DeleteKey(AttemptTimeKey("amy", 1, 1, ""));
        for (const auto& file : AttemptFiles()) fs::remove(file);
        // The learner left the level before its last pair.
        const int last = LastPairOfLevelOne();
        Prefs().SetInt("amy.CurrentQuestion_1.1", last);
        ASSERT_TRUE(OpenLevel());
        EXPECT_EQ(GlobalData::Question(), last);
        Answer();
        // The celebration plays for five seconds; meanwhile home no longer leads away.
        ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("Praise") != nullptr; }, 2));
        EXPECT_FALSE(Controller()->home->IsInteractable());
        Player().RunFor(4.5);
        EXPECT_EQ(ActiveScene(), "SMMainScene");
        ASSERT_TRUE(Player().RunUntil([&] { return ActiveScene() == c.scene; }, 2));
        EXPECT_EQ(Hub::GlobalData::Instance().LastPlayedGame, "SM");
        EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1SM"), 1);
        EXPECT_EQ(Prefs().GetInt("amy.CurrentQuestion_1.1", -1), 0);
        // One clean turn of the chain's turns: one star.
        EXPECT_EQ(Hub::GlobalData::Instance().SMLevelScore, 1);
    }
}

TEST_F(SmPlay, HomePressedDuringTheLastCelebrationLosesNothingOfTheLevel) {
    const int last = LastPairOfLevelOne();
    Prefs().SetInt("amy.CurrentQuestion_1.1", last);
    Hub::GlobalData::Instance().LastPlayedGame = "WB";
    ASSERT_TRUE(OpenLevel());
    Answer();
    ASSERT_TRUE(Player().RunUntil([] { return Engine::GameObject::Find("Praise") != nullptr; }, 2));

    // Everything of the level is stored before the celebration, and Home is held off during it.
    ASSERT_TRUE(Input().Click("HomeButton"));
    Player().RunFrames(3);
    EXPECT_EQ(ActiveScene(), "SMMainScene");
    EXPECT_EQ(Hub::GlobalData::Instance().LastPlayedGame, "SM");
    EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1SM"), 1);
    EXPECT_EQ(Prefs().GetInt("amy.CurrentQuestion_1.1", -1), 0);
    EXPECT_EQ(Hub::GlobalData::Instance().SMLevelScore, 1) << "one clean turn of the chain's turns";
    EXPECT_EQ(TheUser().GameScoreData->levels[0].scores[2], 1);
    ASSERT_EQ(AttemptFiles().size(), 1u);
    auto record = Record(AttemptFiles()[0]);
    ASSERT_TRUE(record);
    EXPECT_GT(record->game_percent, 0.0f);
    ASSERT_FALSE(Uploads().empty());
    EXPECT_EQ(Field(Uploads().back(), "game_score"), "1");

    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 6));
    EXPECT_EQ(openings_("GameSelectStage1"), 0);
}

TEST_F(SmPlay, TwoLearnersOnOneDeviceEachKeepTheirOwnPlaceInALevel) {
    // Signs a learner in on level 1 of stage 1 as the hub leaves her.
    auto signInAs = [this](const std::string& name) {
        SignIn(1, 1, 1);
        TheUser().Username = name;
        Prefs().SetString("CurrentUsername", name);
    };
    const auto leave = [this] {
        ASSERT_TRUE(Input().Click("HomeButton"));
        ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 1));
    };

    ASSERT_TRUE(OpenLevel());
    const auto chain = JSONReader::Questions();
    ASSERT_GE(chain.size(), 4u);
    for (int turn = 0; turn < 2; ++turn) {
        Answer();
        ASSERT_TRUE(WaitForTurn());
    }
    leave();

    // ben takes his turn on the device: the level starts for him at its beginning.
    signInAs("ben");
    ASSERT_TRUE(OpenLevel());
    EXPECT_EQ(Ticker()->starting_question.word, chain[0].word);
    EXPECT_EQ(Label("ProgressBar/Text"), Engine::Format("0 of {0}", chain.size() - 1));
    Answer();
    ASSERT_TRUE(WaitForTurn());
    leave();

    // amy is back where she left it, in the same attempt.
    signInAs("amy");
    ASSERT_TRUE(OpenLevel());
    EXPECT_EQ(Ticker()->starting_question.word, chain[2].word);
    EXPECT_EQ(Label("ProgressBar/Text"), Engine::Format("2 of {0}", chain.size() - 1));
    EXPECT_EQ(Keeper()->levelScore.questions.size(), 2u);
    EXPECT_EQ(Prefs().GetInt("amy.CurrentQuestion_1.1", -1), 2);
    EXPECT_EQ(Prefs().GetInt("ben.CurrentQuestion_1.1", -1), 1);
    EXPECT_FALSE(Prefs().HasKey("CurrentQuestion_1.1"));
}

TEST_F(SmPlay, ThePicturesSpeakTheirWordOnlyWhenTheGuideHasFinished) {
    Player().LoadScene(kMainScenePath);
    ASSERT_TRUE(Player().RunUntil([this] { return Ticker() && Ticker()->tickerLoaded; }, 10));
    // During the instruction, even between its lines, the pictures do nothing.
    for (int i = 0; i < 20 && !TurnReady(); ++i) {
        Input().Click("StartingImage");
        Player().RunFor(0.1);
    }
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Keeper()->questionScore.times_starting_word_played, 0);
    auto& media = dynamic_cast<Engine::Media::HeadlessMedia&>(Engine::Media::Backend());
    const auto plays = media.audioPlays().size();

    ASSERT_TRUE(Input().Click("StartingImage"));
    Input().Click("StartingImage");  // while the word is being said
    Input().Click("AnswerImage");
    EXPECT_EQ(Keeper()->questionScore.times_starting_word_played, 1);
    EXPECT_EQ(Keeper()->questionScore.times_answer_word_played, 0);
    ASSERT_TRUE(WaitForTurn());
    ASSERT_TRUE(Input().Click("AnswerImage"));
    EXPECT_EQ(Keeper()->questionScore.times_answer_word_played, 1);
    ASSERT_TRUE(WaitForTurn());
    ASSERT_EQ(media.audioPlays().size(), plays + 2);
    EXPECT_EQ(media.audioPlays()[plays].clip, Ticker()->starting_word->sound_file);
    EXPECT_EQ(media.audioPlays()[plays + 1].clip, Ticker()->answer_word->sound_file);
}

TEST_F(SmPlay, TheTutorialFilmPlaysOnceBeforeTheFirstLevelsFirstInstructionAndOnHelp) {
    Prefs().SetInt("SMTutorialPlayed", 0);
    Player().LoadScene(kMainScenePath);
    ASSERT_TRUE(Player().RunUntil([this] { return Input().IsShown("TutorialPanel"); }, 10));
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the game stands still during the film";
    EXPECT_FALSE(Input().IsShown("Zov"));
    Player().RunFor(1);
    ASSERT_TRUE(Input().Click("SkipButton"));
    Player().RunFrames(2);
    EXPECT_FALSE(Input().IsShown("TutorialPanel"));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Prefs().GetInt("SMTutorialPlayed"), 1);
    EXPECT_EQ(Player().runtime().device().sleepTimeout, Engine::Media::SleepTimeout::SystemSetting);

    // The help button shows it again, counted as help; played to its end it closes by itself.
    ASSERT_TRUE(Input().Click("TutorialButton"));
    EXPECT_TRUE(Input().IsShown("TutorialPanel"));
    ASSERT_TRUE(Player().RunUntil([this] { return !Input().IsShown("TutorialPanel"); }, 10));
    EXPECT_EQ(Keeper()->questionScore.times_help_played, 1);

    // Never again on its own.
    RestartProgram(1, 1, 1);
    Player().LoadScene(kMainScenePath);
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(SmPlay, HomeLeavesForTheGameMenuKeepingTheResumePoint) {
    ASSERT_TRUE(OpenLevel());
    Answer();
    ASSERT_TRUE(WaitForTurn());
    Hub::GlobalData::Instance().LastPlayedGame = "WB";
    ASSERT_TRUE(Input().Click("HomeButton"));
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 1));
    EXPECT_EQ(Hub::GlobalData::Instance().LastPlayedGame, "");
    EXPECT_EQ(Prefs().GetInt("amy.CurrentQuestion_1.1", -1), 1);
    EXPECT_EQ(AttemptFiles().size(), 1u);
}

TEST_F(SmPlay, OnANarrowScreenTheTickerAndTheBarShrink) {
    struct Case {
        int width, height;
        float ticker, bar;
    };
    // Half-height 5: half-widths 6 and 8.
    const Case cases[] = {{1200, 1000, 0.8f, 0.75f}, {1600, 1000, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        RestartProgram(1, 1, 1);
        Player().runtime().device().screenWidth = c.width;
        Player().runtime().device().screenHeight = c.height;
        ASSERT_TRUE(OpenLevel());
        EXPECT_FLOAT_EQ(Ticker()->transform().localScale().x, c.ticker);
        EXPECT_FLOAT_EQ(Engine::GameObject::Find("ProgressBarContainer")->transform().localScale().x, c.bar);
    }
}

}  // namespace
}  // namespace SmTest
