// The score keeper over whole levels of the sample content: the attempt record against a
// golden file, uploads and their snapshots, the stars handed to the hub, resumed and stale
// attempts, the mistake categories, and a turn saved twice.
#include <gtest/gtest.h>

#include "Submodules/QDL_SM/ScoreRules.h"
#include "Submodules/QDL_SM/tests/SmFixture.h"
#include "engine/core/Log.h"

namespace SmTest {
namespace {

// Adds nothing to Play. gtest takes the suite's name from the fixture class, so this type gives
// these tests their own name, and PlayLevelOneWithMistakes can name it as a parameter.
class SmScoreKeeper : public Play {};

// The golden file's record in the compact form the game writes (the file is laid out to be read).
std::string Golden(const char* name) {
    // Parsing and dumping again drops the golden file's layout, so only its content is compared.
    auto value = Engine::Json::Parse(Slurp(SourceRoot() / "Submodules/QDL_SM/tests/golden" / name));
    // A file that does not parse yields a text no record can equal, so the comparison fails with a
    // readable message instead of reading an empty value.
    return value ? Engine::Json::Dump(*value) : std::string("unreadable golden file");
}

// Level 1 of stage 1: cat -> hat -> hot -> hop -> mop, three reels, four turns.
void PlayLevelOneWithMistakes(SmScoreKeeper& t, SaveScoreScript& keeper) {
    // The four turns are built to earn different scores: no mistake gives 2, one mistake 1, two
    // mistakes 0, and the last turn 2 again. Replayed words and the tutorial are recorded without
    // costing points.
    t.PlayTurn(keeper, 0, 4.5);
    t.PlayTurn(keeper, 1, 9.12, [](SaveScoreScript& k, const JsonQuestion& answer) {
        k.StartingWordPlayed();
        // Reels are counted from 0, so 1 is the middle one. The last argument is an index into the
        // answer's categories.
        k.IncorrectSoundSelected("i1", 1, answer, 0);  // hat -> hot: "i" on the vowel reel
    });
    t.PlayTurn(keeper, 2, 12.0, [](SaveScoreScript& k, const JsonQuestion& answer) {
        k.IncorrectSlotSelected("c1", 0, answer);      // hot -> hop: the first reel had to stay
        k.IncorrectSoundSelected("t1", 2, answer, 0);  // ... and the last reel kept its "t"
        k.AnswerWordPlayed();
        k.AnswerWordPlayed();
    });
    // The closing true marks the level's last turn, the one whose save works out the percentage
    // and the stars.
    t.PlayTurn(keeper, 3, 3.07, [](SaveScoreScript& k, const JsonQuestion&) { k.TutorialPlayed(); }, true);
}

TEST_F(SmScoreKeeper, ALevelsRecordMatchesTheGoldenFile) {
    LoadLevel(1, 1, "", 0);
    auto& keeper = NewScoreKeeper();
    keeper.InitializeScore();
    keeper.SetVowelSlots(true, false, false);
    PlayLevelOneWithMistakes(*this, keeper);

    // The name is built from stage, level and the attempt's start, with the slashes and colons of
    // the date and time as dashes and the space as an underscore. The attempt's time is therefore
    // what ties a resumed level to its file.
    auto path = Data() / "amy" / "SoundManipulationScore_1.1.12-26-2026_09-00-00.json";
    ASSERT_TRUE(fs::is_regular_file(path));
    const std::string written = Slurp(path);
    EXPECT_EQ(written, Golden("sm_level_score.json"));

    // Every correct turn posts the record as it stood to the game-score address; only the last
    // carries the stars.
    ASSERT_EQ(Sent().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& request = Sent()[i];
        EXPECT_EQ(request.method, Engine::Http::Method::Post);
        EXPECT_EQ(request.url, "http://127.0.0.1:9/api/learner/gameScore");
        ASSERT_EQ(request.form.size(), 3u);
        EXPECT_EQ(request.form[0].name, "game");
        EXPECT_EQ(request.form[1].name, "game_score");
        EXPECT_EQ(request.form[2].name, "details");
        EXPECT_EQ(Field(request, "game"), "game_sm");
        EXPECT_EQ(Field(request, "game_score"), i == 3 ? "3" : "0");
        ASSERT_EQ(request.headers.size(), 1u);
        EXPECT_EQ(request.headers[0].name, "Authorization");
        EXPECT_EQ(request.headers[0].value, "Bearer amy-token");
        // The details field is a whole record as JSON, so it is read back into a LevelScore and
        // checked by field.
        auto details = Engine::Json::FromJson<LevelScore>(Field(request, "details"));
        ASSERT_TRUE(details);
        EXPECT_EQ(details->attempt_datetime, "12/26/2026 09:00:00");
        EXPECT_EQ(details->questions.size(), i + 1);  // a snapshot: later turns did not change it
        // The scores 2 + 1 + 0 + 2 make 5 of 8 possible points, hence 0.625. The percentage stays
        // 0 until the last turn is saved.
        EXPECT_FLOAT_EQ(details->game_percent, i == 3 ? 0.625f : 0.0f);
    }
    // The last upload and the file on disk must be the same text, character for character.
    EXPECT_EQ(Field(Sent().back(), "details"), written);

    // The stars reach the hub's settings and the user's own game-score row (slot 3).
    EXPECT_EQ(Hub::GlobalData::Instance().SMLevelScore, 3);
    // levels[0] is level 1. The other five slots must stay 0, which shows that the stars went to
    // this game's slot alone.
    EXPECT_EQ(TheUser().GameScoreData->levels[0].scores, (std::vector<int>{0, 0, 3, 0, 0, 0}));
    EXPECT_TRUE(fs::is_regular_file(Data() / "amy" / "stage1" / "GameScoreData.dat"));
}

// Runs one turn per case on a single keeper. A turn starts at 2 points and loses one per mistake
// down to 0, and only the first two mistakes leave a code, while the wrong codes and the slot
// count go on growing.
TEST_F(SmScoreKeeper, TurnScoresAndMistakeCategories) {
    JsonQuestion plain;
    plain.word = "hot";
    plain.categories = {"SV_COM"};
    // HOM stands beside the category of the changed reel and never shows up among the mistake
    // codes; it only makes mistakes count as homophone mistakes too.
    JsonQuestion homophones;
    homophones.word = "sun";
    homophones.categories = {"SV_COM", "HOM"};
    using Mistakes = std::function<void(SaveScoreScript&)>;
    struct Case {
        const char* name;
        // A reference, as are the captures in the lambdas, so both questions have to be declared
        // before the table and outlive it.
        const JsonQuestion& answer;
        Mistakes mistakes;
        int score;
        std::vector<std::string> codes;
        int homophoneMistakes;
        // One list per reel, in reel order; a reel without a wrong code still has its empty list.
        std::vector<std::vector<std::string>> wrongCodes;
        int slotMistakes;
    };
    // A category index outside the answer's list gives no code: with one category, 0 records
    // SV_COM, while 3 and -1 record nothing. Such a mistake still costs its point and its wrong
    // code is still kept.
    const Case cases[] = {
        {"none", plain, [](SaveScoreScript&) {}, 2, {}, 0, {{}, {}, {}}, 0},
        {"one wrong code", plain, [&](SaveScoreScript& k) { k.IncorrectSoundSelected("e1", 1, plain, 0); }, 1,
         {"SV_COM"}, 0, {{}, {"e1"}, {}}, 0},
        {"one changed reel that had to stay", plain, [&](SaveScoreScript& k) { k.IncorrectSlotSelected("m1", 0, plain); },
         1, {"BAD_SLOT"}, 0, {{}, {}, {}}, 1},
        {"a slot and a sound mistake in one submission", plain,
         [&](SaveScoreScript& k) {
             k.IncorrectSlotSelected("m1", 0, plain);
             k.IncorrectSoundSelected("e1", 1, plain, 0);
         },
         0, {"BAD_SLOT", "SV_COM"}, 0, {{}, {"e1"}, {}}, 1},
        {"the same wrong code twice, then a third mistake", plain,
         [&](SaveScoreScript& k) {
             // A repeated wrong code is not merged with the first: both are listed and both cost a
             // point. The slot mistake after them raises only the slot count, since the score is
             // already 0 and two codes are recorded.
             k.IncorrectSoundSelected("e1", 1, plain, 0);
             k.IncorrectSoundSelected("e1", 1, plain, 0);
             k.IncorrectSlotSelected("p1", 2, plain);
         },
         0, {"SV_COM", "SV_COM"}, 0, {{}, {"e1", "e1"}, {}}, 1},
        {"homophones: each of the first two mistakes counts", homophones,
         [&](SaveScoreScript& k) {
             // Three mistakes, but the homophone count stops at 2 together with the codes; the
             // slot count still takes in both slot mistakes.
             k.IncorrectSoundSelected("o1", 1, homophones, 0);
             k.IncorrectSlotSelected("t1", 2, homophones);
             k.IncorrectSlotSelected("b1", 0, homophones);
         },
         0, {"SV_COM", "BAD_SLOT"}, 2, {{}, {"o1"}, {}}, 2},
        {"a changed position without a category", plain,
         [&](SaveScoreScript& k) { k.IncorrectSoundSelected("u1", 1, plain, 3); }, 1, {}, 0, {{}, {"u1"}, {}}, 0},
        {"no changed position to its left", plain,
         [&](SaveScoreScript& k) { k.IncorrectSoundSelected("u1", 1, plain, -1); }, 1, {}, 0, {{}, {"u1"}, {}}, 0},
    };
    LoadLevel(1, 1, "", 0);
    auto& keeper = NewScoreKeeper();
    keeper.InitializeScore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts a fresh turn with three reels. The mistakes of the case before must be gone after
        // this, or they would add up across the table.
        keeper.InitializeQuestion(1, 3);
        c.mistakes(keeper);
        keeper.QuestionAnswered();
        const auto& turn = keeper.questionScore;
        EXPECT_EQ(turn.question_score, c.score);
        EXPECT_EQ(turn.mistake_codes, c.codes);
        EXPECT_EQ(turn.homophone_mistakes, c.homophoneMistakes);
        EXPECT_EQ(turn.incorrect_slots_selected, c.slotMistakes);
        std::vector<std::vector<std::string>> wrong;
        for (const auto& reel : turn.incorrect_codes_selected) wrong.push_back(reel.incorrect_codes);
        EXPECT_EQ(wrong, c.wrongCodes);
    }
}

TEST_F(SmScoreKeeper, ATurnSavedTwiceIsCountedOnce) {
    LoadLevel(1, 1, "", 0);
    auto& keeper = NewScoreKeeper();
    keeper.InitializeScore();
    PlayTurn(keeper, 0, 2.0);
    keeper.savedToDB = false;    // the turn's end has taken the first save's flag
    // Capturing starts after the first save, so the message can only come from the second one.
    Engine::LogCapture log;
    keeper.SaveIntoJson(false);  // a second right answer to the same pair
    EXPECT_TRUE(log.ContainsSubstring("has been saved already"));
    EXPECT_TRUE(keeper.savedToDB) << "the turn's end waits for the flag: the second save must not hold it";
    EXPECT_EQ(keeper.levelScore.questions.size(), 1u);
    EXPECT_EQ(Sent().size(), 1u);
    PlayTurn(keeper, 1, 2.0);    // the next pair counts again
    EXPECT_EQ(keeper.levelScore.questions.size(), 2u);
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(SmScoreKeeper, ALevelLeftHalfWayGoesOnInTheSameFile) {
    LoadLevel(1, 1, "", 0);
    {
        auto& keeper = NewScoreKeeper();
        keeper.InitializeScore();
        PlayTurn(keeper, 0, 2.0);
        PlayTurn(keeper, 1, 2.0);
        Engine::Destroy(&keeper.gameObject());  // the home button: the scene goes
        Player().RunFrame();
    }
    // Moves the clock on, so that an attempt started from here on cannot share the first one's
    // time and file name.
    Player().RunFor(60);
    const auto file = Data() / "amy" / "SoundManipulationScore_1.1.12-26-2026_09-00-00.json";

    struct Case {
        const char* name;
        int resumeIndex;
        const char* attempt;
        std::size_t turnsBefore;
    };
    // The order matters: the second case runs when the old file already holds three turns, and
    // must start a new attempt in spite of it. A null attempt means that a new time is expected.
    const Case cases[] = {
        {"resumed at the third turn", 2, "12/26/2026 09:00:00", 2},
        {"entered again from its first turn", 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The resume index has to be set before InitializeScore, which decides by it whether to
        // take up the stored attempt.
        GlobalData::SetQuestion(c.resumeIndex);
        auto& keeper = NewScoreKeeper();
        keeper.InitializeScore();
        if (c.attempt) {
            EXPECT_EQ(keeper.attempt_datetime, c.attempt);
        } else {
            EXPECT_NE(keeper.attempt_datetime, "12/26/2026 09:00:00");
        }
        EXPECT_EQ(keeper.levelScore.questions.size(), c.turnsBefore);
        // Two of the chain's four steps change the first letter, cat to hat and hop to mop. Adding
        // to the stored count instead of counting afresh would give 4 on the resumed attempt.
        EXPECT_EQ(keeper.levelScore.num_C_BEG, 2);  // the profile is counted again
        PlayTurn(keeper, c.resumeIndex, 2.0);
        auto stored = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / AttemptFileName(1, 1, "", keeper.attempt_datetime)));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->questions.size(), c.turnsBefore + 1);
        Engine::Destroy(&keeper.gameObject());
        Player().RunFrame();
    }
    // The first attempt's file is read after both cases: turns 0 and 1 come from the first visit
    // and 2 from the resumed one. The new attempt's turn 0 went to another file, or 0 would appear
    // twice.
    auto first = Engine::Json::FromJson<LevelScore>(Slurp(file));
    ASSERT_TRUE(first);
    std::vector<int> ids;
    for (const auto& q : first->questions) ids.push_back(q.question_id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
}

TEST_F(SmScoreKeeper, AFinishedAttemptIsNeverExtended) {
    LoadLevel(1, 1, "", 0);
    auto& keeper = NewScoreKeeper();
    keeper.InitializeScore();
    for (int turn = 0; turn < 4; ++turn) PlayTurn(keeper, turn, 2.0, turn == 3);
    // Kept to show at the end that the later play left this file unchanged to the last character.
    const std::string finished = Slurp(Data() / "amy" / "SoundManipulationScore_1.1.12-26-2026_09-00-00.json");

    // A resume index left on the device by someone else points into this finished attempt.
    Player().RunFor(30);
    GlobalData::SetQuestion(2);
    Engine::LogCapture log;
    auto& again = NewScoreKeeper();
    again.InitializeScore();
    EXPECT_TRUE(log.ContainsSubstring("is complete already"));
    EXPECT_NE(again.attempt_datetime, "12/26/2026 09:00:00");
    EXPECT_TRUE(again.levelScore.questions.empty());
    PlayTurn(again, 2, 1.0);
    EXPECT_EQ(Slurp(Data() / "amy" / "SoundManipulationScore_1.1.12-26-2026_09-00-00.json"), finished);
}

// The loaded level's sound names the record, the file and the stored attempt time, while the
// profile is counted for the user's ChosenSound. With "ch" loaded and "sh" chosen, the name stays
// "ch" and the count is 0.
TEST_F(SmScoreKeeper, StageTwoNamesTheSoundAndCountsTheProfileOfTheChosenSound) {
    struct Case {
        const char* sound;
        const char* chosen;
        int profileSvCom;
    };
    const Case cases[] = {{"ch", "ch", 2}, {"ch", "sh", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + " with " + c.chosen + " chosen");
        TheUser().Stage = TheUser().ActiveStage = 2;
        TheUser().ChosenSound = c.chosen;
        LoadLevel(2, 1, c.sound, 0);
        auto& keeper = NewScoreKeeper();
        keeper.InitializeScore();
        EXPECT_EQ(keeper.levelScore.sound_name, c.sound);
        EXPECT_EQ(keeper.levelScore.num_SV_COM, c.profileSvCom);
        // The key holds user, stage, level and sound, so each sound of a level keeps its own
        // attempt time.
        EXPECT_TRUE(Engine::Store::Preferences::Instance().HasKey(
            std::string("SMLevelScoreDateTime_useramy.stage2.level1.sound") + c.sound));
        PlayTurn(keeper, 0, 1.0);
        EXPECT_TRUE(fs::is_regular_file(Data() / "amy" /
                                        AttemptFileName(2, 1, c.sound, keeper.attempt_datetime)));
        EXPECT_NE(AttemptFileName(2, 1, c.sound, keeper.attempt_datetime).find(std::string(".") + c.sound + "."),
                  std::string::npos);
        Engine::Destroy(&keeper.gameObject());
        // Both cases play the same sound, so the clock must move on for the second to get an
        // attempt time of its own.
        Player().RunFor(2);
    }
}

// When Stage and ActiveStage differ, the uploads and the user's score table are skipped; the hub's
// stars and the attempt's own file are still written.
TEST_F(SmScoreKeeper, PlayOnAnotherStageUploadsNothingAndLeavesTheTable) {
    TheUser().Stage = 1;
    TheUser().ActiveStage = 2;  // a learner playing a stage below his own
    LoadLevel(1, 1, "", 0);
    auto& keeper = NewScoreKeeper();
    keeper.InitializeScore();
    for (int turn = 0; turn < 4; ++turn) PlayTurn(keeper, turn, 1.0, turn == 3);
    Player().RunFor(1);
    EXPECT_TRUE(Sent().empty());
    // Four turns without a mistake earn 4 stars, against 3 for the 0.625 of the golden level.
    EXPECT_EQ(Hub::GlobalData::Instance().SMLevelScore, 4);
    EXPECT_EQ(TheUser().GameScoreData->levels[0].scores, std::vector<int>(6, 0));
    EXPECT_FALSE(fs::exists(Data() / "amy" / "stage1" / "GameScoreData.dat"));
    EXPECT_TRUE(fs::is_regular_file(Data() / "amy" / "SoundManipulationScore_1.1.12-26-2026_09-00-00.json"));
}

TEST_F(SmScoreKeeper, AUserNameThatCannotNameAFolderWritesNothing) {
    // Joined to the data folder, this name would lead to a folder "amy" beside it, which is the
    // place checked below.
    Engine::Store::Preferences::Instance().SetString("CurrentUsername", "../amy");
    LoadLevel(1, 1, "", 0);
    auto& keeper = NewScoreKeeper();
    keeper.InitializeScore();
    Engine::LogCapture log;
    PlayTurn(keeper, 0, 1.0);
    EXPECT_TRUE(log.ContainsSubstring("Saving didn't work: "));
    EXPECT_FALSE(fs::exists(Data().parent_path() / "amy"));
    // The flag is set although nothing was written, because the turn's end waits for it and would
    // otherwise never come.
    EXPECT_TRUE(keeper.savedToDB);  // the play goes on
}

}  // namespace
}  // namespace SmTest
