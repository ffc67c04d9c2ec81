// Whole levels by pointer: the sample stage-1 level 1 from the hub's game menu (with the
// tutorial film of a first visit) to the reward scene, with the attempt file, the uploads the
// back-end received and the menu's stars;
// and levels whose content is faulty (a chain word the words document lacks, a reel code the
// sounds document lacks, missing clips and pictures), which warn once and play on.
#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Submodules/QDL_SM/ScoreRules.h"
#include "Submodules/QDL_SM/tests/SmSceneFixture.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/tests/FromTheGameMenu.h"
#include "engine/core/Text.h"

namespace SmTest {
namespace {

class SmLevel : public SmScene {
protected:
    // Plays every turn of the open level right at the first submission, then waits for the
    // hand-over; false when a turn or the hand-over never comes.
    bool PlayToTheEnd(const std::string& endScene = "RewardScene") {
        for (std::size_t turn = GlobalData::Question(); turn + 1 < JSONReader::Questions().size(); ++turn) {
            if (!WaitForTurn()) return false;
            Answer();
            if (HasFatalFailure()) return false;
        }
        return Player().RunUntil([&] { return ActiveScene() == endScene; }, 20);
    }
};

// As a stage-1 learner plays it: signed in against the back-end, from the level's game menu
// through the loading screen, the tutorial film of a first visit, every turn right at once, to
// the reward scene; a sticker picked there, and the menu back with the game's stars.
class SmFromTheMenu : public QuendleTest::FromTheGameMenu<SmLevel> {};

TEST_F(SmFromTheMenu, TheSampleFirstLevelIsPlayedFromTheGameMenuToTheRewardScene) {
    const auto& ann = Quendle::Backend::TestAccounts::Ann;
    Prefs().SetInt("SMTutorialPlayed", 0);  // a first visit of the game on this device
    ASSERT_NO_FATAL_FAILURE(SignInAndOpenGameMenu(ann, 1));
    ASSERT_NO_FATAL_FAILURE(LaunchGame("SoundManipulationButton", "SMMainScene"));
    EXPECT_EQ(openings_("LoadingAssetScene"), 1);
    log_.Clear();  // from here on, what the game logs
    // The tutorial film comes first and runs to its end.
    ASSERT_TRUE(Player().RunUntil([this] { return Input().IsShown("TutorialPanel"); }, 10));
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Prefs().GetInt("SMTutorialPlayed"), 1);
    EXPECT_EQ(GlobalData::Stage(), 1) << "written by the hub's launch";
    EXPECT_EQ(GlobalData::Level(), 1);

    const auto chain = JSONReader::Questions();
    const std::size_t turns = chain.size() - 1;
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(openings_("RewardScene"), 1);
    auto gameLog = log_.Entries();
    auto end = std::find_if(gameLog.begin(), gameLog.end(), [](const auto& e) { return e.text == "Load Reward Scene"; });
    ASSERT_NE(end, gameLog.end());
    gameLog.erase(end, gameLog.end());

    // The attempt file: every turn right at once, four stars.
    const auto files = UserFiles(ann, "SoundManipulationScore_");
    ASSERT_EQ(files.size(), 1u);
    const std::string written = Slurp(files[0]);
    auto record = Engine::Json::FromJson<LevelScore>(written);
    ASSERT_TRUE(record);
    // Named by the attempt's time, on the virtual clock a little after nine.
    EXPECT_THAT(record->attempt_datetime, ::testing::MatchesRegex("12/26/2026 09:[0-9][0-9]:[0-9][0-9]"));
    std::string stamp = record->attempt_datetime;
    std::replace(stamp.begin(), stamp.end(), '/', '-');
    std::replace(stamp.begin(), stamp.end(), ' ', '_');
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    EXPECT_EQ(files[0].filename().string(), "SoundManipulationScore_1.1." + stamp + ".json");
    EXPECT_EQ(record->num_slots, static_cast<int>(JSONReader::SoundCodes().size()));
    ASSERT_EQ(record->questions.size(), turns);
    for (std::size_t i = 0; i < turns; ++i) {
        SCOPED_TRACE(i);
        const auto& turn = record->questions[i];
        EXPECT_EQ(turn.question_id, static_cast<int>(i));
        EXPECT_EQ(turn.question_score, 2);
        EXPECT_TRUE(turn.mistake_codes.empty());
        EXPECT_EQ(turn.incorrect_codes_selected.size(), JSONReader::SoundCodes().size());
        // Timed from the end of the instruction: the reels took some swipes, never nothing.
        EXPECT_NE(turn.time_to_answer, "00:00:00.00");
    }
    EXPECT_FLOAT_EQ(record->game_percent, 1.0f);

    // What the back-end received: one game-score upload per turn, the last with the stars and
    // the record as the file holds it; the level's score from the reward scene.
    const auto uploads = Answered("gameScore", turns);
    ASSERT_EQ(uploads.size(), turns);
    for (std::size_t i = 0; i < turns; ++i) {
        EXPECT_EQ(uploads[i].Form("game"), "game_sm");
        EXPECT_EQ(uploads[i].Form("game_score"), i + 1 == turns ? "4" : "0");
    }
    EXPECT_EQ(uploads.back().Form("details"), written);
    EXPECT_EQ(BestOnTheBackEnd(ann, 1, 3), 4);
    const auto levelScores = Answered("score", 1);
    ASSERT_EQ(levelScores.size(), 1u);
    EXPECT_EQ(levelScores[0].Form("level"), "1");

    // The hub has the stars and what was played; the next visit starts the chain again.
    EXPECT_EQ(Hub::GlobalData::Instance().SMLevelScore, 4);
    EXPECT_EQ(Hub::GlobalData::Instance().LastPlayedGame, "SM");
    EXPECT_EQ(Prefs().GetInt("ann.PlayedS1L1SM"), 1);
    EXPECT_EQ(Prefs().GetInt("ann.CurrentQuestion_1.1", -1), 0);

    // A sticker, and the menu shows the game's three stars and the diamond.
    ASSERT_NO_FATAL_FAILURE(PickAStickerAndReturn(1));
    EXPECT_EQ(MarksShown("swap"), 4);
    EXPECT_EQ(MarksShown("wb") + MarksShown("ss") + MarksShown("MegaWords"), 0);
    EXPECT_EQ(Answered("sticker", 1).size(), 1u);

    // The sample content is whole: nothing was missing or had to be skipped while the game ran.
    for (const auto& entry : gameLog) EXPECT_EQ(entry.level, Engine::LogLevel::Info) << entry.text;
}

TEST_F(SmLevel, AStageTwoLevelKeepsItsPlaceAndItsPlayedMarkPerChosenSound) {
    SignIn(2, 2, 1, "ch");
    ASSERT_TRUE(OpenLevel());
    for (const auto& question : JSONReader::Questions()) EXPECT_NE(JSONReader::GetWord(question), nullptr) << question.word;
    Answer();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Prefs().GetInt("amy.CurrentQuestion_2.1.ch", -1), 1);
    EXPECT_FALSE(Prefs().HasKey("amy.CurrentQuestion_2.1.sh"));
    ASSERT_EQ(AttemptFiles().size(), 1u);
    EXPECT_EQ(AttemptFiles()[0].filename().string().rfind("SoundManipulationScore_2.1.ch.", 0), 0u);

    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(Prefs().GetInt("amy.PlayedS2L1SchSM"), 1);
    EXPECT_FALSE(Prefs().HasKey("amy.PlayedS2L1SM"));
    EXPECT_EQ(Prefs().GetInt("amy.CurrentQuestion_2.1.ch", -1), 0);
}

// ---------------------------------------------------------------- faulty content

// A content folder of its own: the game's documents, clips and film copied from the sample
// content, then changed by the test.
class SmFaultyLevel : public SmLevel {
protected:
    SmFaultyLevel() {
        const fs::path from = SourceRoot() / "content";
        for (const char* folder : {"Assets/Submodules/QDL_SM", "instructions", "mistake"}) {
            fs::create_directories(root_ / folder);
            fs::copy(from / folder, root_ / folder, fs::copy_options::recursive);
        }
        Engine::Assets::Store::Instance().SetContentRoot(root_);
    }
    fs::path Document(const char* kind) const {
        return root_ / "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles" / (std::string(kind) + "_stage1.json");
    }
    // Edits a document of stage 1 as JSON.
    void Edit(const char* kind, const std::function<void(Engine::Json::Value&)>& change) {
        auto value = Engine::Json::Parse(Slurp(Document(kind)));
        ASSERT_TRUE(value);
        change(*value);
        Spit(Document(kind), Engine::Json::Dump(*value));
    }
    int Warnings(const std::string& fragment) const {
        int count = 0;
        for (const auto& entry : log_.Entries())
            if (entry.level == Engine::LogLevel::Warning && entry.text.find(fragment) != std::string::npos) ++count;
        return count;
    }
    fs::path root_ = Temp() / "content";
};

TEST_F(SmFaultyLevel, AChainWordTheWordsDocumentLacksIsLeftOutWithOneWarning) {
    std::string dropped;
    Edit("words", [&](Engine::Json::Value& words) {
        auto& list = words["words"];
        dropped = list[2]["word"].get<std::string>();  // the third word of the first chain
        list.erase(2);
    });
    ASSERT_TRUE(OpenLevel());
    EXPECT_EQ(Warnings("\"" + dropped + "\""), 1);
    for (const auto& question : JSONReader::Questions()) EXPECT_NE(question.word, dropped);
    // The pair around the gap differs in two places for one category: it plays all the same.
    ASSERT_TRUE(PlayToTheEnd());
    auto record = Engine::Json::FromJson<LevelScore>(Slurp(AttemptFiles().at(0)));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->questions.size(), JSONReader::Questions().size() - 1);
    EXPECT_EQ(Warnings("\"" + dropped + "\""), 1);
}

TEST_F(SmFaultyLevel, AReelCodeTheSoundsDocumentLacksShowsAsAnEmptyCellWithOneWarning) {
    Edit("questions", [](Engine::Json::Value& questions) {
        questions["levels"][0]["slot_options"][2]["slot_codes"].push_back("zz9");
    });
    ASSERT_TRUE(OpenLevel());
    EXPECT_EQ(Warnings("\"zz9\""), 1);
    int emptyCells = 0;
    for (auto* cell : Reel(3)->gameObject().children()) emptyCells += cell->name().rfind("SoundBox_empty", 0) == 0;
    EXPECT_GE(emptyCells, 2) << "the reel's own empty cell and the unknown code's";
    Answer();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(GlobalData::Question(), 1);
    EXPECT_EQ(Warnings("\"zz9\""), 1);
}

TEST_F(SmFaultyLevel, MissingClipsAndPicturesAreSkippedWithAWarningAndTheLevelPlaysOn) {
    fs::remove_all(root_ / "instructions");
    fs::remove_all(root_ / "Assets/Submodules/QDL_SM/Addressable_Resources/Audio");
    fs::remove_all(root_ / "Assets/Submodules/QDL_SM/Addressable_Resources/Sprites");
    fs::remove_all(root_ / "Assets/Submodules/QDL_SM/Addressable_Resources/Videos");
    Prefs().SetInt("SMTutorialPlayed", 0);
    ASSERT_TRUE(OpenLevel());
    EXPECT_GT(Warnings("A line of the guide is missing"), 0);
    EXPECT_GT(Warnings("The picture of"), 0);
    EXPECT_EQ(Warnings("The level's background is missing"), 1);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << "a film that is not there ends at once";
    ASSERT_TRUE(PlayToTheEnd());
}

TEST_F(SmFaultyLevel, ADocumentThatCannotBeReadGoesBackToTheMenuWithTheGamesError) {
    struct Case {
        const char* document;
        const char* text;  // the document's new content; none: the document is gone
        const char* error;
    };
    const Case cases[] = {
        {"questions", "{\"stage\": 1, \"levels\": [", "The questions document of stage 1 could not be read"},
        {"sounds", "not a document", "The sounds document of stage 1 could not be read"},
        {"words", "[1, 2, 3]", "The words document of stage 1 could not be read"},
        {"questions", nullptr, "The level's documents could not be loaded"},
        {"words", nullptr, "The level's documents could not be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.document) + (c.text ? ": unreadable" : ": missing"));
        RestartProgram(1, 1, 1);
        Engine::Assets::Store::Instance().SetContentRoot(root_);
        const std::string original = Slurp(Document(c.document));
        if (c.text) Spit(Document(c.document), c.text);
        else fs::remove(Document(c.document));
        log_.Clear();
        Player().LoadScene(kMainScenePath);
        EXPECT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 5)) << log_.Dump();
        EXPECT_TRUE(log_.ContainsSubstring(c.error)) << log_.Dump();
        // The one error said is the true one: no line blames a missing entry as well.
        int errors = 0;
        for (const auto& entry : log_.Entries()) errors += entry.level == Engine::LogLevel::Error;
        EXPECT_EQ(errors, 1) << log_.Dump();
        EXPECT_FALSE(log_.ContainsSubstring("no entry")) << log_.Dump();
        EXPECT_TRUE(AttemptFiles().empty());
        EXPECT_TRUE(Uploads().empty());
        EXPECT_NE(Hub::GlobalData::Instance().LastPlayedGame, "SM");
        Spit(Document(c.document), original);
    }
}

TEST_F(SmFaultyLevel, ALevelTheDocumentsDoNotHoldGoesBackToTheMenuRecordingNothing) {
    const int missing = Hub::LevelCount(1) + 1;  // one past the stage's last
    SignIn(1, 1, missing);
    Player().LoadScene(kMainScenePath);
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 5));
    EXPECT_TRUE(log_.ContainsSubstring(Engine::Format("has no entry for level {0}", missing))) << log_.Dump();
    EXPECT_TRUE(AttemptFiles().empty());
    EXPECT_FALSE(Prefs().HasKey(Engine::Format("amy.CurrentQuestion_1.{0}", missing)));
    EXPECT_TRUE(Uploads().empty());
}

}  // namespace
}  // namespace SmTest
