// The level-score model (best game scores per level, the level score derived from them, the
// level set's stars and locks) and its upkeep as the reward scene runs it: the user's two
// model files, the raised level score in the store and the upload, on a scripted back-end.
#include <gmock/gmock.h>
#include <algorithm>
#include <gtest/gtest.h>

#include "_PROJECT/LevelScores.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/UpdateLocalScores.h"
#include "_PROJECT/tests/TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"

using namespace Quendle::Container;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Container = LevelScoresScriptableObject::GameScoreContainer;
namespace fs = std::filesystem;

namespace {

// A loopback address, so a request no test has scripted an answer for stays on this machine.
constexpr const char* kBackEnd = "http://127.0.0.1:9";

// Fixture for the model and upkeep tests. The level-model assets are shared by the whole process,
// so they are reset both before and after a test; otherwise games recorded in one test would count
// towards the level scores of the next.
class LevelScores : public QuendleTest::LearnerTest {
protected:
    LevelScores() : LearnerTest({.tempPrefix = "quendle-levelscores", .backEnd = kBackEnd, .token = "amy-token", .resetGame = {}}) {
        LevelModelAssets::Reset();
    }
    ~LevelScores() override {
        // Closed before the reset, because the upkeep components living in the player hold the
        // shared assets.
        ClosePlayer();
        LevelModelAssets::Reset();
    }

    // The reward scene's upkeep on an object of its own, wired to the shipped assets.
    UpdateLocalScores& Upkeep() {
        // Every call makes a new object, so a test that finishes three games runs three separate
        // components. Whatever must carry over from game to game has to come from the shared
        // assets, the user's files or the signed-in user, not from the component.
        auto& upkeep = Engine::GameObject::Create("RewardScene").AddComponent<UpdateLocalScores>();
        // Pushed in stage order, so index 0 holds the assets of stage 1 and index 3 those of stage
        // 4.
        for (int stage = 1; stage <= 4; ++stage) {
            upkeep.levelSetInfoArray.push_back(LevelModelAssets::LevelSet(stage));
            upkeep.levelScoreInfoArray.push_back(LevelModelAssets::LevelScores(stage));
        }
        // A marker value that the tests look for again as stage_score in the upload and as
        // stageScore in the queued payload.
        upkeep.stageScore = 7;
        return upkeep;
    }
    // A game ends with `stars` and the reward scene runs its upkeep in its order.
    void FinishGame(const std::string& tag, int stars) {
        auto& settings = GlobalData::Instance();
        settings.LastPlayedGame = tag;
        // The four games' scores are set alike, so the tag alone decides which game is recorded.
        // Handwriting has no field here; its stars come from the preferences.
        settings.WBLevelScore = settings.SnSLevelScore = settings.SMLevelScore = settings.MMLevelScore = stars;
        auto& upkeep = Upkeep();
        // The order matters: the game is recorded and the level score derived before the upload,
        // which carries that derived score.
        upkeep.SetLevelInfo();
        upkeep.UpdateLevelInfo();
        upkeep.SendLevelScoresToServer();
        // Gives the request started by the upload a few frames to run before a test looks at the
        // posts or the log.
        Player().RunFrames(3);
    }
    std::vector<std::map<std::string, std::string>> LevelUploads() const {
        std::vector<std::map<std::string, std::string>> forms;
        // Forms keep the order of the posts, so index 2 is the upload of the third finished game.
        for (const auto& post : PostsTo("/api/learner/score")) forms.push_back(QuendleTest::FormFields(post));
        return forms;
    }
    fs::path AmysFile(const std::string& name) const { return Data() / "amy" / name; }

    Engine::LogCapture log_;
};

// ---- the model

TEST_F(LevelScores, AScoreIsRecordedOncePerLevelGameAndSoundAndNeverGoesDown) {
    SignIn(1, 1, 4);
    LevelScoresScriptableObject model(1);
    // Level 4 gets WB with 2, then 3, then 1: the 3 overwrites the 2 where it stands and the 1 is
    // dropped, so the list keeps two entries with SnS still first.
    model.AddScore(3, "SnS", 1, "");
    model.AddScore(4, "WB", 2, "");
    model.AddScore(4, "WB", 3, "");
    model.AddScore(4, "WB", 1, "");
    EXPECT_THAT(model.Scores, ElementsAre(Container(3, "SnS", 1, ""), Container(4, "WB", 3, ""))) << "replaced in place";

    model.AddScore(5, "SM", 2, "oo");
    // The SM entry was added third, hence index 2. A sound that is given must match exactly, so
    // "ee" does not find the "oo" entry and the index is -1; the pointer lookup reports a miss as
    // null.
    EXPECT_EQ(model.GetGameScoreContainerIndex(5, "SM", ""), 2) << "an empty sound matches any";
    EXPECT_EQ(model.GetGameScoreContainerIndex(5, "SM", "ee"), -1);
    EXPECT_EQ(model.FindGameScoreContainer(5, "SM", "oo"), model.GetGameScoreContainer(5, "SM", "oo"));
    EXPECT_EQ(model.GetGameScoreContainer(6, "SM", ""), nullptr);
}

// Outside stage 2 a game counts once per level whatever its sound; on stage 2 it counts once per
// sound, so two sounds need 2 x 3 = 6 games. Too few games give 0. Halves go to the even number:
// 3+2+2+3 is 10, 10/4 = 2.5 gives 2, while 14/4 = 3.5 gives 4. The six-game case is 14/6, about
// 2.33, so 2.
TEST_F(LevelScores, TheLevelScoreIsTheRoundedMeanOnceEnoughGamesAreScored) {
    struct Case {
        const char* what;
        int stage;
        // Used by the stage 2 cases, where the number of games needed depends on it; the others
        // leave it 0.
        int soundsInLevel;
        std::vector<Container> entries;
        // In the duplicates case WB stands for one game with its best score, 4, so the mean is
        // (4+4+4)/3 = 4. Counting both WB entries would give 13/4 = 3.25, and so 3.
        int expected;
    } cases[] = {
        {"three games", 1, 0, {{1, "WB", 3, ""}, {1, "SnS", 4, ""}, {1, "SM", 2, ""}}, 3},
        {"two games are not enough", 1, 0, {{1, "WB", 4, ""}, {1, "SnS", 3, ""}}, 0},
        {"2.5 rounds to even", 3, 0, {{1, "WB", 3, ""}, {1, "SnS", 2, ""}, {1, "SM", 2, ""}, {1, "MM", 3, ""}}, 2},
        {"3.5 rounds to even", 4, 0, {{1, "WB", 4, ""}, {1, "SnS", 4, ""}, {1, "SM", 3, ""}, {1, "MM", 3, ""}}, 4},
        {"other levels do not count", 1, 0, {{1, "WB", 4, ""}, {2, "SnS", 4, ""}, {2, "SM", 4, ""}}, 0},
        {"stage 2, two sounds, five games", 2, 2,
         {{1, "WB", 3, "oo"}, {1, "SnS", 3, "oo"}, {1, "SM", 3, "oo"}, {1, "WB", 3, "ai"}, {1, "SnS", 3, "ai"}}, 0},
        {"stage 2, two sounds, six games", 2, 2,
         {{1, "WB", 3, "oo"}, {1, "SnS", 3, "oo"}, {1, "SM", 3, "oo"}, {1, "WB", 2, "ai"}, {1, "SnS", 2, "ai"},
          {1, "SM", 1, "ai"}},
         2},
        {"duplicates count once, with their best", 1, 0,
         {{1, "WB", 1, ""}, {1, "WB", 4, "ee"}, {1, "SnS", 4, ""}, {1, "SM", 4, ""}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SignIn(c.stage, c.stage, 1);
        // Set on every pass because the settings object is shared and would otherwise carry the
        // count over from the previous case.
        GlobalData::Instance().numberOfSoundsInLevel = c.soundsInLevel;
        LevelScoresScriptableObject model(c.stage);
        model.Scores = c.entries;  // stored as they came, as a damaged or merged file could hold them
        EXPECT_EQ(model.GetLevelScore(1), c.expected);
    }
}

TEST_F(LevelScores, DuplicatesOfTheFirstThreeGamesMergeAtTheEndAndMegaMatchAndHandwritingStay) {
    SignIn(1, 1, 1);
    LevelScoresScriptableObject model(1);
    // The two SnS entries of level 1 become one with the better score, 4, placed after the level 2
    // entry. Both MM entries stay as they are, and level 2 is untouched because the cleaning is
    // for level 1. Code that relies on positions in the list must therefore not keep an index
    // across a cleaning.
    model.Scores = {{1, "SnS", 2, ""}, {1, "MM", 3, ""}, {1, "SnS", 4, ""}, {1, "MM", 1, ""}, {2, "SnS", 1, ""}};
    model.CleanScores(1);
    EXPECT_THAT(model.Scores, ElementsAre(Container(1, "MM", 3, ""), Container(1, "MM", 1, ""), Container(2, "SnS", 1, ""),
                                          Container(1, "SnS", 4, "")));

    SignIn(2, 2, 1);
    GlobalData::Instance().SetAllSounds();
    LevelScoresScriptableObject stage2(2);
    // On stage 2 the sound is part of what makes a duplicate: the two "sh" entries merge into the
    // 4 at the end, while the single "ch" keeps its entry and moves up to the front.
    stage2.Scores = {{1, "WB", 2, "sh"}, {1, "WB", 3, "ch"}, {1, "WB", 4, "sh"}};
    stage2.CleanScores(1);
    EXPECT_THAT(stage2.Scores, ElementsAre(Container(1, "WB", 3, "ch"), Container(1, "WB", 4, "sh"))) << "per sound";
}

// A score of exactly 4 makes a level a Diamond; 5 leaves it Normal, and both show 3 stars, the
// cap. Any score above 0 here opens the following level, while 0 opens nothing. The scored level's
// own lock is not touched: scoring level 3 opens level 4 but leaves 2 and 3 locked.
TEST_F(LevelScores, ALevelScoreSetsTheLevelsKindAndStarsAndUnlocksTheNextLevel) {
    struct Case {
        int level, score;
        LevelType kind;
        int stars;
        std::vector<bool> locks;  // of levels 1..4 after the call
    } cases[] = {
        {3, 2, LevelType::Normal, 2, {false, true, true, false}},
        {3, 0, LevelType::Normal, 0, {false, true, true, true}},
        {1, 4, LevelType::Diamond, 3, {false, false, true, true}},
        {4, 4, LevelType::Diamond, 3, {false, true, true, true}},  // the last level unlocks nothing
        {2, 5, LevelType::Normal, 3, {false, true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::Format("level {0}, score {1}", c.level, c.score));
        MapCreationScriptableObject set;
        // Four levels with the first open and the rest locked, so a changed lock can be traced to
        // the call under test.
        for (int level = 1; level <= 4; ++level) set.AddLevel({}, LevelType::Normal, 0, level != 1, {"Broke"}, {"Fixed"});
        set.SetLevelScore(c.level, c.score);
        // Levels count from 1, the lists from 0.
        const auto at = static_cast<std::size_t>(c.level - 1);
        EXPECT_EQ(set.levelTypes[at], c.kind);
        EXPECT_EQ(set.starRatings[at], c.stars);
        EXPECT_THAT(set.levelLockedStatuses, ElementsAreArray(c.locks));
    }
    MapCreationScriptableObject set;
    set.AddLevel({}, LevelType::Normal, 0, false, {}, {});
    // Level 2 is one past the end of this one-level set and level 0 would map to an index below
    // the first, so both ends of the range check are tried.
    set.SetLevelScore(2, 3);
    set.SetLevelScore(0, 3);
    EXPECT_THAT(set.starRatings, ElementsAre(0)) << "a level outside the set changes nothing";
    EXPECT_TRUE(log_.ContainsSubstring("The level set has no level 2"));
}

TEST_F(LevelScores, TheModelReadsAndWritesItsJsonForm) {
    const std::string scores = R"({"Stage":1,"Scores":[{"gameLevel":2,"gameName":"WB","gameSound":"","gameScore":3}]})";
    auto model = Engine::Json::FromJson<LevelScoresScriptableObject>(scores);
    ASSERT_TRUE(model);
    EXPECT_THAT(model->Scores, ElementsAre(Container(2, "WB", 3, "")));
    // The text is compared exactly, so the order of the fields, and not just their values, is part
    // of the saved form.
    EXPECT_EQ(Engine::Json::ToJson(*model), scores);

    MapCreationScriptableObject set;
    set.AddLevel({1.5f, -2, 0}, LevelType::Diamond, 3, false, {"BrokeHouse"}, {"House"});
    // AddLevel takes the sprite names but neither position nor scale, so these are filled in on
    // the entry afterwards. Both are lists, and they are written as JSON arrays even with a single
    // element.
    set.associatedSprites[0].position = {{0, 230, 0}};
    set.associatedSprites[0].scale = {{1, 1, 1}};
    // Pins details a changed serializer could break: whole floats keep their ".0", and the level
    // type is written as its number, 1 for Diamond.
    EXPECT_EQ(Engine::Json::ToJson(set),
              R"({"levelBlobTransforms":[{"x":1.5,"y":-2.0,"z":0.0}],"levelTypes":[1],"starRatings":[3],)"
              R"("levelLockedStatuses":[false],"associatedSprites":[{"incompleteSprite":["BrokeHouse"],)"
              R"("completeSprite":["House"],"position":[{"x":0.0,"y":230.0,"z":0.0}],"scale":[{"x":1.0,"y":1.0,"z":1.0}]}]})");
}

TEST_F(LevelScores, EachStageShipsAModelOfItsLevelsWithOnlyTheFirstOpen) {
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        auto set = LevelModelAssets::LevelSet(stage);
        auto scores = LevelModelAssets::LevelScores(stage);
        // Stops here on a null asset, since the checks below dereference both pointers.
        ASSERT_TRUE(set && scores);
        EXPECT_EQ(set, LevelModelAssets::LevelSet(stage)) << "one shared instance";
        const auto levels = static_cast<std::size_t>(LevelCount(stage));
        EXPECT_EQ(set->levelBlobTransforms.size(), levels);
        EXPECT_EQ(set->levelTypes.size(), levels);
        EXPECT_EQ(set->starRatings.size(), levels);
        EXPECT_EQ(set->associatedSprites.size(), levels);
        // An assertion rather than an expectation, because the next check reads the first element.
        ASSERT_EQ(set->levelLockedStatuses.size(), levels);
        EXPECT_FALSE(set->levelLockedStatuses[0]);
        EXPECT_EQ(std::count(set->levelLockedStatuses.begin(), set->levelLockedStatuses.end(), true), static_cast<long>(levels - 1));
        EXPECT_EQ(scores->Stage, stage);
        EXPECT_TRUE(scores->Scores.empty());
    }
    // A stage past the fourth gives null, so callers must check the result before using it.
    EXPECT_EQ(LevelModelAssets::LevelSet(5), nullptr);
    EXPECT_FALSE(log_.ContainsSubstring("cannot be read"));
}

// ---- the upkeep

TEST_F(LevelScores, AFinishedLevelIsStoredUploadedAndSavedInTheUsersTwoFiles) {
    AnswerAll("/api/learner/score");
    auto& user = SignIn(1, 1, 2);
    user.UnlockedLevel = user.UnlockedActiveLevel = 2;
    *user.LevelScore = {3, 0};
    // The running totals for level 2 are one game, then two, then three; only the third yields a
    // score, (3+2+3)/3, about 2.67, rounded to 3. The first two uploads still go out, with a level
    // score of 0.
    FinishGame("WB", 3);
    FinishGame("SnS", 2);
    EXPECT_THAT(*user.LevelScore, ElementsAre(3, 0)) << "two games make no level score yet";
    FinishGame("SM", 3);

    EXPECT_THAT(*user.LevelScore, ElementsAre(3, 3));
    EXPECT_EQ(user.UnlockedLevel, 3) << "the next level opens at once";
    EXPECT_EQ(user.UnlockedActiveLevel, 3);
    auto stored = FileManager::Instance().LoadLevelScoreData("amy", 1);
    ASSERT_TRUE(stored);
    EXPECT_THAT(*stored, ElementsAre(3, 3));
    auto userData = FileManager::Instance().LoadUserData("amy");
    ASSERT_TRUE(userData);
    EXPECT_EQ(userData->unlockedLevel, 3) << "an offline sign-in opens it too";

    auto uploads = LevelUploads();
    ASSERT_EQ(uploads.size(), 3u) << "one upload per finished game";
    EXPECT_EQ(uploads[2], (std::map<std::string, std::string>{{"stage", "1"}, {"stage_score", "7"}, {"level", "2"}, {"level_score", "3"}}));
    EXPECT_EQ(uploads[0].at("level_score"), "0");

    auto set = Engine::Json::FromJson<MapCreationScriptableObject>(QuendleTest::Slurp(AmysFile("StageInfo_1.json")));
    ASSERT_TRUE(set);
    // Index 1 is the finished level 2, and index 2 is level 3, whose lock the score has opened.
    // Reading the file back shows the change reached the disk and not just the shared asset.
    EXPECT_EQ(set->starRatings[1], 3);
    EXPECT_FALSE(set->levelLockedStatuses[2]);
    auto scores = Engine::Json::FromJson<LevelScoresScriptableObject>(QuendleTest::Slurp(AmysFile("StageScore_1.json")));
    ASSERT_TRUE(scores);
    EXPECT_THAT(scores->Scores, ElementsAre(Container(2, "WB", 3, ""), Container(2, "SnS", 2, ""), Container(2, "SM", 3, "")));
    EXPECT_TRUE(log_.Contains("Info Saved: " + Data().string()));
    EXPECT_TRUE(log_.Contains("Score Saved: " + Data().string()));
}

TEST_F(LevelScores, HandwritingOnStage1CountsItsStarsAndMakesTheLevelADiamond) {
    AnswerAll("/api/learner/score");
    auto& user = SignIn(1, 1, 1);
    *user.LevelScore = {0};
    // Must be in the preferences before the game finishes, as the upkeep takes the Handwriting
    // stars for stage 1, level 1 from this key. FinishGame passes 0, so a 4 can come from nowhere
    // else. It also counts without the three games the other tags need.
    Prefs().SetInt("amy.StarsS1L1HW", 4);
    FinishGame("HW", 0);
    EXPECT_THAT(*user.LevelScore, ElementsAre(4));
    EXPECT_EQ(LevelUploads().back().at("level_score"), "4");
    auto* entry = LevelModelAssets::LevelScores(1)->GetGameScoreContainer(1, "HW", "");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->gameScore, 4) << "the stars Handwriting recorded, not 0";

    // On another stage Handwriting's score is the model's.
    auto& third = SignIn(3, 3, 1);
    *third.LevelScore = {0};
    FinishGame("HW", 0);
    EXPECT_EQ(LevelUploads().back().at("level_score"), "0");
}

TEST_F(LevelScores, ALowerScoreLeavesTheStoredOneAndNoTagAddsNoGame) {
    AnswerAll("/api/learner/score");
    auto& user = SignIn(1, 1, 1);
    *user.LevelScore = {4};
    // Three games with 1 star give (1+1+1)/3 = 1, which is below the stored 4. The local list
    // keeps the better score, but the upload carries the newly derived one.
    for (const char* tag : {"WB", "SnS", "SM"}) FinishGame(tag, 1);
    EXPECT_THAT(*user.LevelScore, ElementsAre(4));
    EXPECT_EQ(LevelUploads().back().at("level_score"), "1") << "still uploaded; the back-end keeps the better one";

    // A copy, since the shared list itself could be changed by the next game.
    const auto before = LevelModelAssets::LevelScores(1)->Scores;
    FinishGame("", 3);
    EXPECT_EQ(LevelModelAssets::LevelScores(1)->Scores, before);
    EXPECT_EQ(LevelUploads().back().at("level_score"), "1") << "derived from the games recorded";
}

TEST_F(LevelScores, EachUserKeepsHisOwnGamesAcrossUsersAndRestarts) {
    AnswerAll("/api/learner/score");
    auto& amy = SignIn(1, 1, 1);
    *amy.LevelScore = {0};
    FinishGame("WB", 4);
    FinishGame("SnS", 4);

    // Another learner in the same run: amy's two games are not his.
    Prefs().SetString("CurrentUsername", "bob");
    // The signed-in user is renamed in place, together with the name in the preferences, so the
    // upkeep has to notice the change itself and switch to the other user's model.
    amy.Username = "bob";
    *amy.LevelScore = {0};
    FinishGame("SM", 1);
    // If amy's games had leaked in, the model would hold three entries and the upload would say
    // (4+4+1)/3 = 3 instead of 0.
    EXPECT_EQ(LevelUploads().back().at("level_score"), "0");
    EXPECT_EQ(LevelModelAssets::LevelScores(1)->Scores.size(), 1u);

    // amy again, after a restart: her third game completes the level.
    ClosePlayer();
    // With the services forgotten and the assets reset, nothing is left in memory, so amy's two
    // earlier games can come back only from her saved file.
    ForgetHubServices();
    LevelModelAssets::Reset();
    Restart();
    Prefs().SetString("CurrentUsername", "amy");
    auto& back = SignIn(1, 1, 1);
    *back.LevelScore = {0};
    FinishGame("SM", 1);
    EXPECT_EQ(LevelUploads().back().at("level_score"), "3") << "(4 + 4 + 1) / 3";
    EXPECT_THAT(*back.LevelScore, ElementsAre(3));
}

TEST_F(LevelScores, ASavedModelThatCannotBeReadIsReplacedWithOneWarningAndNoCrash) {
    AnswerAll("/api/learner/score");
    struct Case {
        const char* what;
        std::optional<std::string> text;  // none: no file
        const char* warning;
    } cases[] = {
        {"missing", std::nullopt, "No saved level scores at "},
        {"truncated", R"({"Stage":1,"Scores":[{"gameLevel":1,"gameNa)", "The saved level scores at "},
        {"not JSON", "<<not a model>>", "The saved level scores at "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& user = SignIn(1, 1, 1);
        *user.LevelScore = {0};
        fs::create_directories(Data() / "amy");
        if (c.text) QuendleTest::Spit(AmysFile("StageScore_1.json"), *c.text);
        else fs::remove(AmysFile("StageScore_1.json"));
        // Drops entries from the setup and from earlier cases, so the count below covers this
        // game's upkeep alone.
        log_.Clear();
        FinishGame("WB", 2);
        const std::string path = AmysFile("StageScore_1.json").string();
        // Counts warnings whose text has both the expected wording and the path of the score file,
        // so a message about the user's other model file is not counted.
        int warnings = 0;
        for (const auto& entry : log_.Entries())
            if (entry.level == Engine::LogLevel::Warning && entry.text.find(c.warning + path) != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1) << log_.Dump();
        EXPECT_THAT(LevelModelAssets::LevelScores(1)->Scores, ElementsAre(Container(1, "WB", 2, ""))) << "as shipped, plus this game";
        // The damaged text would not parse, so a successful read proves the file was replaced as a
        // whole rather than added to.
        auto rewritten = Engine::Json::FromJson<LevelScoresScriptableObject>(QuendleTest::Slurp(path));
        ASSERT_TRUE(rewritten) << "the next save writes a whole file";
        EXPECT_EQ(rewritten->Scores.size(), 1u);
    }
}

TEST_F(LevelScores, ALearnerOnAnotherStageChangesNoListOfHisAndUploadsNothing) {
    AnswerAll("/api/learner/score");
    // The first two arguments differ here, unlike in the other tests: the learner is playing on a
    // stage that is not his own.
    auto& user = SignIn(4, 1, 20);
    *user.LevelScore = std::vector<int>(11, 1);
    user.UnlockedLevel = 23;
    user.UnlockedActiveLevel = 5;
    for (const char* tag : {"MM", "MM", "MM"}) FinishGame(tag, 3);
    EXPECT_THAT(*user.LevelScore, ElementsAreArray(std::vector<int>(11, 1)));
    EXPECT_FALSE(fs::exists(Data() / "amy" / "stage4" / "LevelScoreData.dat"));
    EXPECT_EQ(user.UnlockedActiveLevel, 5);
    EXPECT_TRUE(LevelUploads().empty()) << "uploads go out only for the learner's own stage";
}

TEST_F(LevelScores, WithoutAConnectionTheUploadWaitsInTheQueue) {
    auto& user = SignIn(1, 1, 1);
    *user.LevelScore = {0};
    FinishGame("WB", 3);  // nothing answers
    // Further frames, beyond those FinishGame runs, for the unanswered request to fail and be put
    // in the queue.
    Player().RunFrames(5);
    auto queue = FileManager::Instance().LoadQueue();
    ASSERT_TRUE(queue);
    // One finished game leaves one queued request, not one per attempt or per frame.
    ASSERT_EQ(queue->size(), 1u);
    EXPECT_EQ((*queue)[0].type, RequestTypes::SET_LEVEL_SCORES);
    // The queued request must carry its data as a level-score payload, so that the level and stage
    // score of this game are still there when it is sent later.
    const auto* payload = (*queue)[0].Payload<LevelScoreDto>();
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->currentLevel, 1);
    EXPECT_EQ(payload->stageScore, 7);
}

}  // namespace
