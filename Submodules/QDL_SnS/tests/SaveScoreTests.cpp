// The end of a Sounds and Symbols level: question scores, stars, the hub's store, the upload
// and the score file named by the time of saving.
#include <gmock/gmock.h>

#include "Submodules/QDL_SnS/tests/LevelFixture.h"

using namespace Quendle::SoundsAndSymbols;
using namespace SoundsAndSymbolsTests;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class SnsSaveTest : public LevelTest {};

// A level of n questions answered in order, with the wrong pops of some questions.
std::string Level(int n) {
    std::string questions;
    // A comma goes before each question but the first, so the list stays valid JSON for one
    // question as well. The doubled braces stand for single ones, because Format reads {0} as the
    // place of the id.
    for (int i = 1; i <= n; ++i)
        questions += (i > 1 ? "," : "") + Engine::Format(R"({{"id":{0},"answer_code":["s"],"category":"C_CONS"}})", i);
    return R"({"stage":1,"levels":[{"level":1,"questions":[)" + questions + "]}]}";
}

TEST_F(SnsSaveTest, EachQuestionKeepsItsFirstTwoWrongCodesAndTheLevelReachesThresholdsItEquals) {
    SignIn(1, 1, 1);
    // Each question is worth 2 points less its recorded wrong codes. Ten questions with 2 and 1
    // lost give 17 / 20 = 0.85; five with 4 lost give 6 / 10 = 0.6, and with 6 lost 4 / 10 = 0.4.
    // The last row gives 0 / 4 and still earns one star.
    struct Case {
        const char* name;
        int questions;
        std::map<int, std::vector<std::string>> wrong;
        std::vector<int> scores;  // of the first questions; the rest score 2
        float percent;
        int stars;
    } cases[] = {
        {"three wrong pops on one, one on another", 10, {{0, {"a", "t", "p"}}, {1, {"n"}}}, {0, 1}, 0.85f, 4},
        {"exactly 0.6", 5, {{0, {"a", "a"}}, {1, {"t", "t"}}}, {0, 0}, 0.6f, 3},
        {"exactly 0.4", 5, {{0, {"a", "a"}}, {1, {"t", "t"}}, {2, {"p", "p"}}}, {0, 0, 0}, 0.4f, 2},
        {"every question missed twice", 2, {{0, {"a", "t"}}, {1, {"t", "a"}}}, {0, 0}, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JSONReader::SetJsonFileQuestions(Level(c.questions));
        ASSERT_TRUE(JSONReader::ReadInJSONQuestions(1, 1, std::nullopt));
        auto& saver = Engine::GameObject::Create("Keeper").AddComponent<SaveScoreScript>();
        // One frame lets the new component start before its score is set up.
        Player().RunFrame();
        saver.InitializeScore();
        Play(saver, 1.0, c.wrong);
        for (std::size_t i = 0; i < c.scores.size(); ++i) EXPECT_EQ(saver.levelScore.questions[i].question_score, c.scores[i]);
        // The first case pops three wrong codes and keeps two; the others pop two and keep both.
        EXPECT_EQ(saver.levelScore.questions[0].bubble_codes.size(), std::min<std::size_t>(2, c.wrong.at(0).size()));
        EXPECT_EQ(saver.calcGameScore(), c.stars);
        // Compared exactly, not within a tolerance, because a result a hair below 0.6 or 0.4 would
        // miss the threshold it is meant to equal.
        EXPECT_EQ(saver.levelScore.game_percent, c.percent);
        EXPECT_EQ(saver.levelScore.num_C_CONS, c.questions);
    }
}

TEST_F(SnsSaveTest, TheLevelsEndHandsTheStarsToTheHubUploadsAndWritesTheFile) {
    struct Case {
        const char* name;
        int stage, level;
        std::string sound;
        // Stage 1 has six answers, so saving falls at 6 * 5 = 30 seconds past nine; the stage 2
        // sound has four, so it falls at 20 seconds.
        std::string file;  // named by the time of saving: five seconds per answer after 09:00:00
        std::string savedAt;
    } cases[] = {
        {"stage 1", 1, 2, "", "SoundsAndSymbolsScore_1.2.12-26-2026_09-00-30.json", "12/26/2026 09:00:30"},
        {"stage 2 carries the sound", 2, 1, "ch", "SoundsAndSymbolsScore_2.1.ch.12-26-2026_09-00-20.json",
         "12/26/2026 09:00:20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& user = SignIn(c.stage, c.stage, c.level, c.sound);
        // Each level starts at 09:00:00.
        Player().clock().SetEpoch(Engine::DateTime::FromUtc(2026, 12, 26, 9, 0, 0) +
                                  Engine::TimeSpan::FromNanoseconds(-Player().clock().MonotonicNanoseconds()));
        // The level is started after the clock has been set, since its attempt time is taken at
        // the start and the file's name follows from the same clock.
        auto& saver = StartLevel();
        EXPECT_EQ(saver.levelScore.attempt_datetime, "12/26/2026 09:00:00");
        EXPECT_EQ(saver.levelScore.sound_name, c.sound);
        saver.SoundPlayed("s");
        saver.SoundPlayed("s");
        saver.InstructionPlayed();
        Play(saver, 5.0, {{0, {"t"}}});
        saver.SaveIntoJson();
        EXPECT_TRUE(saver.savedToDB);

        const int questions = static_cast<int>(JSONReader::Questions().size());
        // One wrong pop costs one point: 11 / 12 is about 0.917 with six questions and 7 / 8 is
        // 0.875 with four, and both reach four stars.
        const int stars = StarsForPercent(static_cast<float>(2 * questions - 1) / static_cast<float>(2 * questions),
                                          GlobalData::scoreThresholds);
        EXPECT_EQ(stars, 4);
        EXPECT_EQ(Quendle::Container::GlobalData::Instance().SnSLevelScore, stars);
        // Stage 2 stores a result for each sound of a level, so "ch" is found at the second sound
        // of level 1. Stage 1 stores one for each level.
        const auto& scores = c.stage == 2 ? user.Stage2GameScoreData->levels[0].sounds[1].scores
                                          : user.GameScoreData->levels[c.level - 1].scores;
        // This game's stars stand in the second of the six places, and the places beside it must
        // stay untouched.
        EXPECT_EQ(scores, (std::vector<int>{0, stars, 0, 0, 0, 0}));

        auto file = Engine::Store::Files::Read(Data() / "amy" / c.file);
        ASSERT_TRUE(file) << c.file;
        auto record = Engine::Json::FromJson<LevelScore>(*file);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->sound_name, c.sound);
        EXPECT_EQ(record->questions.size(), static_cast<std::size_t>(questions));
        EXPECT_EQ(record->questions[0].time_to_answer, "00:00:05.00");
        EXPECT_THAT(record->questions[0].bubble_codes, ElementsAre("t"));
        EXPECT_THAT(record->sounds_played, ElementsAre("s", "s"));
        EXPECT_EQ(record->times_instruction_played, 1);
        // The stored attempt time is the time of saving once the level is saved.
        EXPECT_EQ(Prefs().GetString(AttemptKey("amy", c.stage, c.level, c.sound)), c.savedAt);
        // The record keeps the time the attempt began, although the stored attempt time has by now
        // moved on to the time of saving.
        EXPECT_EQ(record->attempt_datetime, "12/26/2026 09:00:00");

        auto uploads = Uploads();
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0]["game"], "game_ss");
        EXPECT_EQ(uploads[0]["game_score"], std::to_string(stars));
        EXPECT_EQ(uploads[0]["details"], *file);
        Http().ClearRequests();
        // The saver and its requests are removed so that the next case counts only its own upload.
        Engine::DestroyImmediate(&saver.gameObject());
    }
}

TEST_F(SnsSaveTest, AnotherStageThanTheLearnersOwnIsNeitherUploadedNorRecorded) {
    // The stage played is 1 while the active stage is 4, and that difference alone keeps the
    // result from the hub.
    auto& user = SignIn(1, 4, 1);
    auto& saver = StartLevel();
    Play(saver, 2.0);
    saver.SaveIntoJson();
    EXPECT_THAT(Uploads(), IsEmpty());
    EXPECT_EQ(user.GameScoreData->levels[0].scores[1], 0);
    EXPECT_FALSE(Engine::Store::Files::Exists(Data() / "amy" / "stage1" / "GameScoreData.dat"));
    // With no queue file either, the score has not been put aside for a later upload.
    EXPECT_FALSE(Engine::Store::Files::Exists(Data() / "Queue.dat"));
    EXPECT_TRUE(Engine::Store::Files::IsFile(Data() / saver.ScoreFilePath()));  // the attempt's own file is kept
}

TEST_F(SnsSaveTest, AFileThatCannotBeWrittenIsReportedAndTheLevelStillEnds) {
    struct Case {
        const char* name;
        std::string user;
        bool blockFolder;
    } cases[] = {{"a name that cannot be a folder", "../evil", false}, {"the user's folder is a file", "amy", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignIn(1, 1, 1);
        // The name is replaced after signing in, so the save builds its folder from this value
        // while the session stays that of an ordinary user.
        Prefs().SetString("CurrentUsername", c.user);
        if (c.blockFolder) {
            ASSERT_TRUE(Engine::Store::Files::CreateFolders(Data()));
            // A plain file takes the place of the user's folder, so the folder cannot be created
            // and the write has to fail.
            ASSERT_TRUE(Engine::Store::Files::WriteAtomic(Data() / "amy", "not a folder"));
        }
        auto& saver = StartLevel();
        Play(saver, 1.0);
        Engine::LogCapture log;
        saver.SaveIntoJson();
        EXPECT_TRUE(log.ContainsSubstring("Saving didn't work: ")) << log.Dump();
        // The failed write does not stop the rest of the save: the flag is set, and the upload
        // counted below has still gone out.
        EXPECT_TRUE(saver.savedToDB);
        // This is where "../evil" would lead from the data folder, so nothing may have been
        // created there.
        EXPECT_FALSE(Engine::Store::Files::Exists(Data().parent_path() / "evil"));
        EXPECT_EQ(Uploads().size(), 1u);
        Http().ClearRequests();
        Engine::DestroyImmediate(&saver.gameObject());
        std::error_code error;
        // The data folder is emptied for the next case. Passing the error code makes a failed
        // removal return instead of throwing.
        fs::remove_all(Data(), error);
    }
}

}  // namespace
