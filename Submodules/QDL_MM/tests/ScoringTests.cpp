// The score keeper over levels of the sample content: the level record against a golden file,
// uploads and their snapshots, strict thresholds and the stars handed to the hub, resumed
// attempts, answers that must not count twice, both activities and stage 2.
#include <gtest/gtest.h>

#include "Submodules/QDL_MM/ScoreRules.h"
#include "Submodules/QDL_MM/tests/MmFixture.h"
#include "engine/core/Log.h"

namespace MmTest {
namespace {

// Adds nothing to Play; the name only groups the tests. GoogleTest builds a new fixture object for
// each TEST_F, so no test can rely on members that another one left behind.
class MmScoreKeeper : public Play {};

// The golden file's record in the compact form the game writes (the file is laid out to be read).
std::string Golden(const char* name) {
    // Parsing and dumping again removes the layout, so only content is compared. A file that
    // cannot be parsed gives a text that no record equals, and the failure then shows the reason.
    auto value = Engine::Json::Parse(Slurp(SourceRoot() / "Submodules/QDL_MM/tests/golden" / name));
    return value ? Engine::Json::Dump(*value) : std::string("unreadable golden file");
}

// The key is fixed to user amy, stage 1, level 2, activity 1, so it fits only tests that call
// LoadLevel(1, 1, 2), whose arguments are stage, activity and level.
std::string AttemptTime() {
    return Engine::Store::Preferences::Instance().GetString("useramy.stage1.level2.act1.MMLevelScoreDateTime");
}

TEST_F(MmScoreKeeper, ALevelsRecordMatchesTheGoldenFile) {
    LoadLevel(1, 1, 2);  // five picture questions
    auto& keeper = NewScoreKeeper();
    const double seconds[] = {2.5, 3.0, 7.25, 1.01, 4.0};
    // The sum is 7 of a possible 10, since a question without a mistake scores 2. Changing one
    // entry moves the percent off the threshold this test is about.
    const int mistakes[] = {0, 1, 3, 0, 0};  // scores 2, 1, 0, 2, 2: exactly 0.7
    std::string beforeLast;
    for (int i = 0; i < 5; ++i) {
        // Has to be read before the fifth answer overwrites the file; it is compared below with
        // the fourth upload.
        if (i == 4) beforeLast = Slurp(Data() / "amy" / "MegaMatchScore_1.2.json");
        ASSERT_TRUE(Answer(keeper, seconds[i], mistakes[i], i == 4));
    }

    // The keeper has already begun a new record at this point, but the file must still hold the
    // finished one.
    const std::string written = Slurp(Data() / "amy" / "MegaMatchScore_1.2.json");
    EXPECT_EQ(written, Golden("mm_level_score.json"));

    // Every correct answer posts the record so far; 0.7 does not exceed the 0.7 threshold: 2 stars.
    ASSERT_EQ(Sent().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& request = Sent()[i];
        EXPECT_EQ(request.url, "http://127.0.0.1:9/api/learner/gameScore");
        ASSERT_EQ(request.form.size(), 3u);
        EXPECT_EQ(request.form[0].name, "game");
        EXPECT_EQ(request.form[1].name, "game_score");
        EXPECT_EQ(request.form[2].name, "details");
        EXPECT_EQ(Field(request, "game"), "game_mm");
        // Stars and percent are set at the last question only: the first four uploads carry 0 for
        // both while their question lists grow from 1 to 4.
        EXPECT_EQ(Field(request, "game_score"), i == 4 ? "2" : "0");
        auto details = Engine::Json::FromJson<LevelScore>(Field(request, "details"));
        ASSERT_TRUE(details);
        EXPECT_EQ(details->questions.size(), i + 1);
        EXPECT_DOUBLE_EQ(details->game_percent, i == 4 ? 0.7 : 0.0);
    }
    // Index 3 is the upload of the fourth answer. It must equal the file as it stood then, so a
    // later answer may not alter a request already sent.
    EXPECT_EQ(Field(Sent()[3], "details"), beforeLast);
    EXPECT_EQ(Field(Sent()[4], "details"), written);

    EXPECT_EQ(Hub::GlobalData::Instance().MMLevelScore, 2);
    EXPECT_EQ(Hub::GlobalData::Instance().LastPlayedGame, "MM");
    // Row 1 is level 2, and index 3 is the slot for the words activity; the other five slots must
    // stay 0.
    EXPECT_EQ(TheUser().GameScoreData->levels[1].scores, (std::vector<int>{0, 0, 0, 2, 0, 0}));

    // A fresh record and a fresh attempt time follow the last question.
    EXPECT_TRUE(keeper.questions().empty());
    EXPECT_EQ(keeper.levelScore.stage, 0);
    // The stored time must have moved on from this one and agree with the keeper's new record, so
    // preference and record change together.
    EXPECT_NE(AttemptTime(), "12/26/2026 09:00:00");
    EXPECT_EQ(AttemptTime(), keeper.levelScore.attempt_datetime);
}

TEST_F(MmScoreKeeper, ARightAnswerCountsOncePerQuestionShown) {
    LoadLevel(1, 1, 1);  // four questions
    auto& keeper = NewScoreKeeper();
    Engine::LogCapture log;

    // Calls the keeper directly instead of through Answer, so that two attempts can follow a
    // single showing.
    keeper.QuestionShown();
    ASSERT_TRUE(keeper.NewQuestionAttempt(1, 0));
    EXPECT_FALSE(keeper.NewQuestionAttempt(2, 0));  // a second tap before the next question shows
    EXPECT_TRUE(log.ContainsSubstring("has been answered already"));
    EXPECT_EQ(keeper.questions().size(), 1u);
    keeper.SaveIntoJson(false);

    // The first question was answered without the helper, so the test moves the question number on
    // itself; the loop then gives the remaining three answers.
    GlobalData::SetQuestion(2);
    for (int i = 2; i <= 4; ++i) ASSERT_TRUE(Answer(keeper, 1.0, 0, i == 4));
    // File text and upload count are taken here to prove that the refused answer below changes
    // neither.
    const std::string finished = Slurp(Data() / "amy" / "MegaMatchScore_1.1.json");
    const std::size_t uploads = Sent().size();

    // Behind the end celebration the set's first question is on screen again.
    keeper.QuestionShown();
    // Showing a question normally permits one answer, but the end of the level outweighs that
    // until Reset.
    EXPECT_FALSE(keeper.NewQuestionAttempt(1, 0));
    EXPECT_TRUE(log.ContainsSubstring("The level has ended"));
    EXPECT_TRUE(keeper.questions().empty());
    EXPECT_EQ(Slurp(Data() / "amy" / "MegaMatchScore_1.1.json"), finished);
    EXPECT_EQ(Sent().size(), uploads);

    keeper.Reset(false);  // the next visit of the level
    keeper.QuestionShown();
    EXPECT_TRUE(keeper.NewQuestionAttempt(1, 0));
}

TEST_F(MmScoreKeeper, AResumedLevelKeepsTheAttemptTimeOfItsFirstAnswer) {
    LoadLevel(1, 1, 2);
    {
        auto& keeper = NewScoreKeeper();
        for (int i = 1; i <= 3; ++i) ASSERT_TRUE(Answer(keeper, 1.0, 0, false));
        // The inner scope ends with the keeper it refers to, so the checks after it can only use
        // the second one.
        Engine::Destroy(&keeper.gameObject());  // the home button
        Player().RunFrame();
    }
    const std::string attempt = AttemptTime();
    EXPECT_EQ(GlobalData::Question(), 4);
    // Lets the clock move on, so that a newly taken attempt time would differ from the stored one
    // and the equality below means something.
    Player().RunFor(120);

    auto& keeper = NewScoreKeeper();
    EXPECT_EQ(keeper.levelScore.attempt_datetime, attempt);
    ASSERT_TRUE(Answer(keeper, 1.0, 1, false));  // question 4
    EXPECT_EQ(keeper.levelScore.attempt_datetime, attempt);
    ASSERT_EQ(keeper.questions().size(), 1u);  // the new scene's record holds the answers since
    EXPECT_EQ(keeper.questions()[0].question_num, 4);
    ASSERT_TRUE(Answer(keeper, 1.0, 0, true));
    // Only the new scene's two answers count: one mistake scores 1 and none scores 2, so 3 of 4
    // gives 0.75. With the three earlier answers it would be 9 of 10.
    EXPECT_DOUBLE_EQ(Engine::Json::FromJson<LevelScore>(Field(Sent().back(), "details"))->game_percent, 0.75);
    // Finishing the level ends the attempt, so the stored time must be replaced.
    EXPECT_NE(AttemptTime(), attempt);

    // The next visit starts at question 1 again: a new attempt, whatever time is stored.
    Player().RunFor(60);
    const std::string stored = AttemptTime();
    keeper.Reset(false);
    EXPECT_EQ(GlobalData::Question(), 1);
    // An answer to question 1 takes a new time even though one is stored; the resumed question 4
    // above kept the stored one.
    ASSERT_TRUE(Answer(keeper, 1.0, 0, false));
    EXPECT_NE(keeper.levelScore.attempt_datetime, stored);
    EXPECT_EQ(AttemptTime(), keeper.levelScore.attempt_datetime);
}

TEST_F(MmScoreKeeper, ActivitiesStagesAndSoundsNameTheirRecords) {
    // One row per kind of record. The row and soundRow fields count from 0, unlike slot, and
    // soundRow is read for stage 2 only.
    struct Case {
        const char* name;
        int stage;
        int activity;
        int level;
        const char* sound;
        const char* file;
        const char* category;
        std::size_t questions;
        std::size_t slot;  // the score slot raised, 1-based
        std::size_t row;
        std::size_t soundRow;
    };
    const Case cases[] = {
        {"words, stage 1", 1, 1, 1, "", "MegaMatchScore_1.1.json", "words", 4, 4, 0, 0},
        {"sentences, stage 1 level 5 (the document's first entry)", 1, 2, 5, "", "MegaMatchScore_1.5.json", "reading",
         3, 5, 4, 0},
        {"stage 2 with a sound", 2, 1, 1, "th", "MegaMatchScore_2.1.th.json", "reading", 2, 4, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The active stage must match the stage played, or nothing is uploaded and the score table
        // stays as it was.
        TheUser().ActiveStage = c.stage;
        LoadLevel(c.stage, c.activity, c.level, c.sound);
        // The question number is static and would otherwise carry over from the case before.
        GlobalData::SetQuestion(1);
        auto& keeper = NewScoreKeeper();
        auto set = JSONReader::GetQuestionSet(c.stage, c.activity, c.level, c.sound);
        ASSERT_TRUE(set) << set.Error();
        // Checked before the loop because the count decides which answer is passed as the last
        // one.
        ASSERT_EQ(set->questions.size(), c.questions);
        std::string lastDetails;
        for (std::size_t i = 1; i <= c.questions; ++i) {
            ASSERT_TRUE(Answer(keeper, 1.0, 0, i == c.questions));
            lastDetails = Field(Sent().back(), "details");
        }
        auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / c.file));
        ASSERT_TRUE(record) << c.file;
        EXPECT_EQ(Slurp(Data() / "amy" / c.file), lastDetails);
        EXPECT_EQ(record->stage, c.stage);
        EXPECT_EQ(record->level, c.level);
        EXPECT_EQ(record->activity, c.activity);
        EXPECT_EQ(record->sound_name, c.sound);
        EXPECT_EQ(record->category, c.category);
        EXPECT_EQ(Field(Sent().back(), "game"), "game_mm");
        EXPECT_EQ(Field(Sent().back(), "game_score"), "4");
        // Stage 2 keeps its scores one step deeper, per sound within a level; stage 1 keeps them
        // on the level itself.
        const auto& scores = c.stage == 2 ? TheUser().Stage2GameScoreData->levels[c.row].sounds[c.soundRow].scores
                                          : TheUser().GameScoreData->levels[c.row].scores;
        EXPECT_EQ(scores[c.slot - 1], 4);
        Engine::Destroy(&keeper.gameObject());
        Player().RunFrame();
    }
    // In stage 2 the sound is part of the key, so each sound of a level has its own attempt time.
    EXPECT_TRUE(Engine::Store::Preferences::Instance().HasKey("useramy.stage2.level1.act1.soundth.MMLevelScoreDateTime"));
}

TEST_F(MmScoreKeeper, BothActivitiesOfALevelShareOneFile) {
    LoadLevel(1, 1, 5);
    Engine::Store::Preferences::Instance().SetInt("MegaMatchActivity", 1);
    auto& keeper = NewScoreKeeper();
    ASSERT_TRUE(Answer(keeper, 1.0, 0, false));
    Engine::Store::Preferences::Instance().SetInt("MegaMatchActivity", 2);
    // Reset makes the same keeper take up the changed activity preference.
    keeper.Reset(false);
    ASSERT_TRUE(Answer(keeper, 1.0, 2, false));
    auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / "MegaMatchScore_1.5.json"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->activity, 2);  // the last save wins
    // The second save replaces the file and merges nothing, so the first activity's answer is gone
    // from it.
    EXPECT_EQ(record->questions.size(), 1u);
}

TEST_F(MmScoreKeeper, PlayOnAnotherStageUploadsNothingAndLeavesTheTable) {
    TheUser().ActiveStage = 2;
    LoadLevel(1, 1, 1);
    auto& keeper = NewScoreKeeper();
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(Answer(keeper, 1.0, 0, i == 4));
    // Gives a delayed upload the time to appear before the list is checked for being empty.
    Player().RunFor(1);
    EXPECT_TRUE(Sent().empty());
    // The hub still receives the stars and the file is still written; only the upload and the
    // table depend on the active stage.
    EXPECT_EQ(Hub::GlobalData::Instance().MMLevelScore, 4);
    EXPECT_EQ(TheUser().GameScoreData->levels[0].scores, std::vector<int>(6, 0));
    EXPECT_TRUE(fs::is_regular_file(Data() / "amy" / "MegaMatchScore_1.1.json"));
}

TEST_F(MmScoreKeeper, AUserNameThatCannotNameAFolderWritesNothing) {
    // Slashes and parent steps in the name would lead a path built from it out of the user's own
    // folder.
    Engine::Store::Preferences::Instance().SetString("CurrentUsername", "a/../../b");
    LoadLevel(1, 1, 1);
    auto& keeper = NewScoreKeeper();
    Engine::LogCapture log;
    // The answer is still accepted: a failed save is logged and does not stop play.
    ASSERT_TRUE(Answer(keeper, 1.0, 0, false));
    EXPECT_TRUE(log.ContainsSubstring("Saving didn't work: "));
    EXPECT_FALSE(fs::exists(Data() / "a"));
    // The flag is true although no file was written, so it does not prove that a file exists.
    EXPECT_TRUE(keeper.savedToDB);
}

}  // namespace
}  // namespace MmTest
