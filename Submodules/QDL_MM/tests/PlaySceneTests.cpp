// The Mega Match scene played by pointer on virtual time: right and wrong answers in both
// activities, the progress bar, a resumed level, the last question's save and the way to the
// reward scene, a whole level from the menu's hand-over to the reward scene, and content that
// is missing or cannot be played.
#include <gtest/gtest.h>

#include "Submodules/QDL_MM/tests/MmSceneFixture.h"
#include "_PROJECT/GlobalData.h"

namespace MmTest {
namespace {

class MmPlay : public MmScene {};

std::string ScoreFile(int stage, int level, const std::string& sound = "") {
    return ScoreFileName(stage, level, sound);
}

TEST_F(MmPlay, ARightAndAWrongAnswerInEitherActivity) {
    struct Case {
        const char* name;
        int activity, level;
    };
    const Case cases[] = {{"words: a picture and its word", 1, 1}, {"sentences: a sentence and its picture", 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t uploadsBefore = Uploads().size();
        const std::size_t reactionsBefore = Played("mistake/zov_reaction_mistake_").size();
        ASSERT_TRUE(Open(1, c.activity, c.level));

        // The document's first question is on screen with its answers in order.
        const auto set = Set();
        ASSERT_GE(set.size(), 2u);
        const JSONQuestion first = Shown();
        EXPECT_EQ(first.question, set[0].question);
        if (c.activity == 1) {
            EXPECT_TRUE(input_.IsShown("QuestionImage"));
            EXPECT_FALSE(input_.IsShown("QuestionText"));
            EXPECT_EQ(SpriteOf("QuestionImage"), first.image);
        } else {
            EXPECT_TRUE(input_.IsShown("QuestionText"));
            EXPECT_FALSE(input_.IsShown("QuestionImage"));
            EXPECT_EQ(input_.Text("QuestionText"), first.question_text);
        }
        for (std::size_t i = 0; i < first.answers.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            const std::string shown = ImageAnswers() ? SpriteOf(Part(slot)) : input_.Text(Part(slot));
            EXPECT_EQ(shown, first.answers[i].value);
        }
        EXPECT_EQ(ProgressLabel(), Engine::Format("0 of {0}", static_cast<int>(set.size())));
        const auto spoken = Played(c.activity == 1 ? kSelectTheCorrectAnswer : kReadTheSentence);
        EXPECT_EQ(spoken.size(), 1u);

        // A wrong answer: counted, a reaction, the answers off for twice its length.
        Player().RunFor(0.2);
        ASSERT_TRUE(Tap(WrongSlot()));
        EXPECT_FALSE(AnswersOpen());
        EXPECT_EQ(Controller().scoringScript()->mistakesMade, 1);
        EXPECT_EQ(StoredQuestion(1, c.level, c.activity), 1);
        Player().RunFrames(2);
        const auto reactions = Played("mistake/zov_reaction_mistake_");
        ASSERT_EQ(reactions.size(), reactionsBefore + 1);
        const double length = reactions.back().length;
        ASSERT_GT(length, 0);
        const double tapped = Engine::Time::unscaledTime();
        Player().RunFor(length * 1.5);
        EXPECT_FALSE(AnswersOpen());
        ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen(); }, 5));
        EXPECT_NEAR(Engine::Time::unscaledTime() - tapped, 2 * length, 0.05);

        // The right answer: stored, saved, uploaded, counted on the bar; then the next question.
        Player().RunFor(0.3);
        ASSERT_TRUE(AnswerRight());
        EXPECT_EQ(StoredQuestion(1, c.level, c.activity), 2);
        EXPECT_EQ(Shown().question, set[1].question);
        EXPECT_EQ(ProgressLabel(), Engine::Format("1 of {0}", static_cast<int>(set.size())));
        auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / ScoreFile(1, c.level)));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->activity, c.activity);
        ASSERT_EQ(record->questions.size(), 1u);
        EXPECT_EQ(record->questions[0].question_num, 1);
        EXPECT_EQ(record->questions[0].mistakes_made, 1);
        EXPECT_EQ(record->questions[0].question_score, 1);
        // The answer time leaves out the instruction and the reaction: 0.2 s before the wrong
        // answer and 0.3 s after the answers came back.
        auto seconds = Engine::ParseReal(record->questions[0].time_to_answer.substr(6));
        ASSERT_TRUE(seconds) << record->questions[0].time_to_answer;
        EXPECT_NEAR(*seconds, 0.5, 0.05);
        ASSERT_EQ(Uploads().size(), uploadsBefore + 1);
        EXPECT_EQ(Field(Uploads().back(), "game"), "game_mm");
        EXPECT_EQ(Field(Uploads().back(), "game_score"), "0");
        EXPECT_EQ(Field(Uploads().back(), "details"), Slurp(Data() / "amy" / ScoreFile(1, c.level)));
    }
}

TEST_F(MmPlay, TheProgressBarFillsAcrossTwoQuestions) {
    ASSERT_TRUE(Open(1, 1, 1));
    const int total = static_cast<int>(Set().size());
    ASSERT_GE(total, 3);
    EXPECT_FALSE(input_.IsShown("ProgressBarStart"));
    EXPECT_FALSE(input_.IsShown("ProgressBarFull"));

    ASSERT_TRUE(AnswerRight());
    EXPECT_EQ(ProgressLabel(), Engine::Format("1 of {0}", total));
    EXPECT_TRUE(input_.IsShown("ProgressBarStart"));
    EXPECT_TRUE(input_.IsShown("ProgressBarFull"));
    EXPECT_FLOAT_EQ(Engine::GameObject::Find("ProgressBarFull")->transform().localScale().x, 0);

    ASSERT_TRUE(AnswerRight());
    EXPECT_EQ(ProgressLabel(), Engine::Format("2 of {0}", total));
    EXPECT_FLOAT_EQ(Engine::GameObject::Find("ProgressBarFull")->transform().localScale().x,
                    1.0f / static_cast<float>(total - 1));
    EXPECT_TRUE(input_.IsShown("EmptyStar"));
    EXPECT_FALSE(input_.IsShown("FullStar"));
}

TEST_F(MmPlay, AResumedLevelStartsAtItsStoredQuestion) {
    // Left after two right answers: the third question shows first and the bar counts two done.
    Prefs().SetInt("amy.stage1.level1.act1.question", 3);
    ASSERT_TRUE(Open(1, 1, 1));
    const auto set = Set();
    ASSERT_GE(set.size(), 3u);
    EXPECT_EQ(Shown().question, set[2].question);
    EXPECT_EQ(ProgressLabel(), Engine::Format("{0} of {1}", set[2].question - 1, static_cast<int>(set.size())));
    ASSERT_TRUE(AnswerRight());
    auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / ScoreFile(1, 1)));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->questions.size(), 1u);
    EXPECT_EQ(record->questions[0].question_num, 3);
    EXPECT_EQ(StoredQuestion(1, 1, 1), 4);
}

TEST_F(MmPlay, AStoredQuestionPastAShorterSetStartsItAgain) {
    Prefs().SetInt("amy.stage1.level1.act1.question", 40);
    ASSERT_TRUE(Open(1, 1, 1));
    EXPECT_EQ(Shown().question, Set()[0].question);
    EXPECT_EQ(StoredQuestion(1, 1, 1), 1);
    EXPECT_EQ(ProgressLabel(), Engine::Format("0 of {0}", static_cast<int>(Set().size())));
    Player().RunFor(6);  // no end of the level: no celebration, no reward scene
    EXPECT_EQ(ActiveScene(), "MMMainScene");
    EXPECT_FALSE(Prefs().HasKey("amy.PlayedS1L1MM_1"));
    EXPECT_TRUE(AnswersOpen());
}

TEST_F(MmPlay, TheLastQuestionSavesMarksTheLevelAndLeavesForTheRewardScene) {
    struct Case {
        const char* name;
        int stage, activity, level;
        const char* sound;
        const char* played;
    };
    const Case cases[] = {
        {"sentences in stage 1", 1, 2, 5, "", "amy.PlayedS1L5MM_2"},
        {"stage 2, the set of the chosen sound", 2, 1, 1, "sh", "amy.PlayedS2L1SshMM_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        const std::size_t uploadsBefore = Uploads().size();
        // Resumed at the set's last question.
        LoadLevel(c.stage, c.activity, c.level, c.sound);
        auto level = JSONReader::GetQuestionSet(c.stage, c.activity, c.level, c.sound);
        ASSERT_TRUE(level) << level.Error();
        const int total = static_cast<int>(level->questions.size());
        Prefs().SetInt(QuestionKey("amy", c.stage, c.level, c.sound, c.activity), total);
        ASSERT_TRUE(Open(c.stage, c.activity, c.level, c.sound));
        ASSERT_EQ(Shown().question, Set().back().question);

        ASSERT_TRUE(Tap(RightSlot()));
        ASSERT_TRUE(Player().RunUntil([] { return Controller().LevelEnded(); }, 5));
        const double ended = Engine::Time::unscaledTime();
        EXPECT_EQ(ProgressLabel(), Engine::Format("{0} of {0}", total));
        EXPECT_TRUE(input_.IsShown("FullStar"));
        EXPECT_EQ(StoredQuestion(c.stage, c.level, c.activity, c.sound), 1);
        EXPECT_EQ(Prefs().GetInt(c.played, 0), 1);
        const std::string file = Slurp(Data() / "amy" / ScoreFile(c.stage, c.level, c.sound));
        auto record = Engine::Json::FromJson<LevelScore>(file);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->questions.size(), 1u);
        EXPECT_DOUBLE_EQ(record->game_percent, 1.0);
        ASSERT_EQ(Uploads().size(), uploadsBefore + 1);
        EXPECT_EQ(Field(Uploads().back(), "game_score"), "4");
        EXPECT_EQ(Field(Uploads().back(), "details"), file);
        EXPECT_EQ(Hub::GlobalData::Instance().MMLevelScore, 4);

        // The celebration plays over the set's first question, which takes no answer.
        Player().RunFor(0.5);
        bool celebrating = false;
        for (auto* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            celebrating |= root->name().rfind(Engine::Format("Stage{0}_", c.stage), 0) == 0;
        EXPECT_TRUE(celebrating);
        EXPECT_EQ(Shown().question, Set()[0].question);
        EXPECT_FALSE(AnswersOpen());
        for (std::size_t slot = 1; slot <= Shown().answers.size(); ++slot) input_.Click(Part(static_cast<int>(slot)));
        Player().RunFor(1);
        EXPECT_EQ(Slurp(Data() / "amy" / ScoreFile(c.stage, c.level, c.sound)), file);
        EXPECT_EQ(Uploads().size(), uploadsBefore + 1);
        EXPECT_EQ(StoredQuestion(c.stage, c.level, c.activity, c.sound), 1);
        EXPECT_EQ(log_.Count("Opened RewardScene"), 0);

        ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 10));
        EXPECT_NEAR(Engine::Time::unscaledTime() - ended, 5, 0.1);
        EXPECT_EQ(log_.Count("Opened RewardScene"), 1);
    }
}

}  // namespace
}  // namespace MmTest
