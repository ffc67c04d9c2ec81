// Whole levels by pointer: the sample stage-1 level 1 from its first instruction (with the
// tutorial film of a first visit) to the reward scene, with the attempt file and the uploads;
// and levels whose content is faulty (a chain word the words document lacks, a reel code the
// sounds document lacks, missing clips and pictures), which warn once and play on.
#include <functional>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/ScoreRules.h"
#include "Submodules/QDL_SM/tests/SmSceneFixture.h"
#include "_PROJECT/SceneTable.h"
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

TEST_F(SmLevel, TheSampleFirstLevelIsPlayedThroughToTheRewardScene) {
    Prefs().SetInt("SMTutorialPlayed", 0);  // a first visit of the game on this device
    Player().LoadScene(kMainScenePath);
    // The tutorial film comes first and runs to its end.
    ASSERT_TRUE(Player().RunUntil([this] { return Input().IsShown("TutorialPanel"); }, 10));
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Prefs().GetInt("SMTutorialPlayed"), 1);

    const auto chain = JSONReader::Questions();
    const std::size_t turns = chain.size() - 1;
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(openings_("RewardScene"), 1);
    EXPECT_TRUE(log_.Contains("Load Reward Scene"));

    // The attempt file: every turn right at once, four stars.
    const auto files = AttemptFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string(), "SoundManipulationScore_1.1.12-26-2026_09-00-00.json");
    const std::string written = Slurp(files[0]);
    auto record = Engine::Json::FromJson<LevelScore>(written);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->attempt_datetime, "12/26/2026 09:00:00");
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

    // One upload per turn, the last with the stars and the record as the file holds it.
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), turns);
    for (std::size_t i = 0; i < turns; ++i) {
        EXPECT_EQ(Field(uploads[i], "game"), "game_sm");
        EXPECT_EQ(Field(uploads[i], "game_score"), i + 1 == turns ? "4" : "0");
    }
    EXPECT_EQ(Field(uploads.back(), "details"), written);

    // The hub has the stars and what was played; the next visit starts the chain again.
    EXPECT_EQ(Hub::GlobalData::Instance().SMLevelScore, 4);
    EXPECT_EQ(Hub::GlobalData::Instance().LastPlayedGame, "SM");
    EXPECT_EQ(TheUser().GameScoreData->levels[0].scores[2], 4);
    EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1SM"), 1);
    EXPECT_EQ(Prefs().GetInt("CurrentQuestion_1.1", -1), 0);

    // The sample content is whole: nothing was missing or had to be skipped.
    for (const auto& entry : log_.Entries())
        EXPECT_EQ(entry.level, Engine::LogLevel::Info) << entry.text;
}

TEST_F(SmLevel, AStageTwoLevelKeepsItsPlaceAndItsPlayedMarkPerChosenSound) {
    SignIn(2, 2, 1, "ch");
    ASSERT_TRUE(OpenLevel());
    for (const auto& question : JSONReader::Questions()) EXPECT_NE(JSONReader::GetWord(question), nullptr) << question.word;
    Answer();
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(Prefs().GetInt("CurrentQuestion_2.1.ch", -1), 1);
    EXPECT_FALSE(Prefs().HasKey("CurrentQuestion_2.1.sh"));
    ASSERT_EQ(AttemptFiles().size(), 1u);
    EXPECT_EQ(AttemptFiles()[0].filename().string().rfind("SoundManipulationScore_2.1.ch.", 0), 0u);

    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(Prefs().GetInt("amy.PlayedS2L1SchSM"), 1);
    EXPECT_FALSE(Prefs().HasKey("amy.PlayedS2L1SM"));
    EXPECT_EQ(Prefs().GetInt("CurrentQuestion_2.1.ch", -1), 0);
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

TEST_F(SmFaultyLevel, ALevelTheDocumentsDoNotHoldGoesBackToTheMenuRecordingNothing) {
    const int missing = Hub::LevelCount(1) + 1;  // one past the stage's last
    SignIn(1, 1, missing);
    Player().LoadScene(kMainScenePath);
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 5));
    EXPECT_TRUE(log_.ContainsSubstring(Engine::Format("Stage 1 level {0} cannot be played", missing)));
    EXPECT_TRUE(AttemptFiles().empty());
    EXPECT_FALSE(Prefs().HasKey(Engine::Format("CurrentQuestion_1.{0}", missing)));
    EXPECT_TRUE(Uploads().empty());
}

}  // namespace
}  // namespace SmTest
