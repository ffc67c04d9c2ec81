// Whole sessions of the program, as a learner and a teacher use it: quendle runs headless as
// a child process against a real back-end, playing a script of typing and clicks that also
// checks what the screen shows; afterwards the test reads what the back-end stored and
// received and what the program left in its data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "_PROJECT/LevelScores.h"
#include "_PROJECT/Models.h"
#include "_PROJECT/RecordForms.h"
#include "_PROJECT/tests/TestFiles.h"
#include "app/tests/ProgramRun.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "engine/json/Json.h"
#include "engine/store/RecordFile.h"

namespace {

using QuendleTest::fs::path;
using Quendle::Backend::ReceivedRequest;
using Quendle::Backend::TestBackend;
using Quendle::Container::LevelScoresScriptableObject;
using Quendle::Container::RequestTypes;

class Session : public ::testing::Test {
protected:
    Session() : temp_("quendle-session"), backend_((temp_.Path() / "backend.sqlite").string()) {}

    // Plays one of the committed scripts; the run must end well.
    QuendleTest::ProgramResult Play(const std::string& script, const std::string& label = "run") {
        QuendleTest::ProgramRun run{.script = QuendleTest::SourceRoot() / "app" / "tests" / script,
                                    .data = Data(),
                                    .state = temp_.Path() / "state",
                                    .backend = backend_.BaseUrl(),
                                    .output = temp_.Path() / (label + ".out")};
        auto result = QuendleTest::RunProgram(run);
        EXPECT_EQ(result.status, 0) << script << " failed:\n" << result.out << "\n" << Tail(result.err);
        return result;
    }

    path Data() const { return temp_.Path() / "data"; }
    TestBackend& Backend() { return backend_; }
    std::int64_t Id(const char* login) { return backend_.Data().FindAccount(login)->id; }

    // The uploads (POSTs) the back-end received on an endpoint.
    std::vector<ReceivedRequest> Posted(const std::string& endpoint) {
        std::vector<ReceivedRequest> posted;
        for (auto& r : backend_.ReceivedOn(endpoint))
            if (r.method == "POST") posted.push_back(r);
        return posted;
    }
    // Every answer of the back-end was a 200.
    void ExpectEveryAnswerOk() {
        for (const auto& r : backend_.Received()) EXPECT_EQ(r.status, 200) << r.method << " " << r.path;
    }

    std::vector<std::string> StickerNames(const char* login) {
        std::vector<std::string> names;
        for (const auto& s : backend_.Data().Stickers(Id(login))) names.push_back(s.name);
        return names;
    }
    // The game slots (1 Word Builder .. 6 Handwriting) of the attempts stored for a user on a
    // stage, level and sound.
    std::set<int> AttemptSlots(const char* login, int stage, int level, const std::string& sound = "") {
        std::set<int> slots;
        for (const auto& a : backend_.Data().GameAttempts(Id(login)))
            if (a.stage == stage && a.level == level && a.sound == sound) slots.insert(a.slot);
        return slots;
    }

    // The entries of the offline queue of the data folder, by kind; empty without a queue file.
    std::multiset<RequestTypes> QueuedFor(const std::string& user) {
        std::multiset<RequestTypes> kinds;
        const auto bytes = QuendleTest::Slurp(Data() / "Queue.dat");
        if (bytes.empty()) return kinds;
        auto body = Engine::Store::DecodeRecordFile(bytes);
        EXPECT_TRUE(body) << "the queue file does not read back";
        if (!body) return kinds;
        auto queue = Quendle::Container::RecordForms::DecodeQueueData(*body);
        EXPECT_TRUE(queue);
        if (!queue) return kinds;
        EXPECT_TRUE(queue->unreadable.empty());
        for (const auto& entry : queue->record.Queue)
            if (entry.Username() == user) kinds.insert(entry.type);
        return kinds;
    }

    // A user's sticker book of a stage, as the program wrote it.
    Engine::Json::Value Book(const std::string& user, int stage) {
        auto text = QuendleTest::Slurp(Data() / user / ("RewardsStage" + std::to_string(stage) + ".json"));
        auto book = Engine::Json::Parse(text);
        EXPECT_TRUE(book) << "no readable sticker book of stage " << stage << " for " << user;
        return book ? *book : Engine::Json::Value{};
    }
    // The per-attempt score files a user's folder holds whose names begin with the prefix.
    std::vector<std::string> ScoreFiles(const std::string& user, const std::string& prefix) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& e : QuendleTest::fs::recursive_directory_iterator(Data() / user, error))
            if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
        return names;
    }

    static std::string Tail(const std::string& text, std::size_t keep = 4000) {
        return text.size() <= keep ? text : text.substr(text.size() - keep);
    }

private:
    QuendleTest::TempFolder temp_;
    TestBackend backend_;
};

// "ann" (own stage 1) on her first sign-in plays level 1 of every game from its game menu to the
// reward scene. Each game's score reaches the back-end under its own game, the level's score
// follows the games' scores, and the three stickers she picked are hers there and in her book.
TEST_F(Session, AStageOneLearnerPlaysEveryGameOfALevel) {
    auto run = Play("learner-session.script");
    ExpectEveryAnswerOk();

    // The stage's introduction, the level's intro and its outro each played to the film's end,
    // for the length of the content's film of its name.
    const std::string log = run.out + run.err;
    for (const char* film : {"s1_intro", "s1l1a", "s1l1b"}) {
        const std::string length = QuendleTest::Slurp(QuendleTest::SourceRoot() / "content/Assets/_PROJECT/Videos/Levels" /
                                                      (std::string(film) + ".mp4.length"));
        ASSERT_FALSE(length.empty()) << film;
        const long long tenths = std::llround(std::stod(length) * 10);
        const std::string ended = std::string(film) + " ended after " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
        EXPECT_NE(log.find(ended), std::string::npos) << ended;
    }
    EXPECT_EQ(log.find("The video could not be started"), std::string::npos);

    // Word Builder, Sounds and Symbols, Sound Manipulation, Mega Match's words: one attempt
    // each, its stars the game's best; Handwriting keeps its stars on the device only.
    std::set<std::string> games;
    for (const auto& u : Posted("gameScore")) games.insert(u.Form("game"));
    EXPECT_EQ(games, (std::set<std::string>{"game_wb", "game_ss", "game_sm", "game_mm"}));
    EXPECT_EQ(AttemptSlots("ann", 1, 1), (std::set<int>{1, 2, 3, 4}));
    int best[7] = {};
    for (const auto& b : Backend().Data().BestScores(Id("ann"), 1))
        if (b.level == 1) best[b.slot] = b.score;
    for (int slot : {1, 2, 3, 4}) EXPECT_GT(best[slot], 0) << "slot " << slot;

    // The stars each game recorded on the device are the stars the back-end keeps as its best.
    auto model = Engine::Json::FromJson<LevelScoresScriptableObject>(QuendleTest::Slurp(Data() / "ann" / "StageScore_1.json"));
    ASSERT_TRUE(model) << "no readable level-score model of stage 1";
    const char* tags[] = {"", "WB", "SnS", "SM", "MM"};
    for (int slot : {1, 2, 3, 4}) {
        const auto* entry = model->GetGameScoreContainer(1, tags[slot], "");
        ASSERT_NE(entry, nullptr) << tags[slot];
        EXPECT_EQ(entry->gameScore, best[slot]) << tags[slot];
    }

    // Each reward scene sends the level's score: 0 until three games are scored, then the mean
    // of the games played so far, rounded half to even, whatever stars the games gave. A
    // finished Handwriting level of stage 1 is worth 4, and the back-end keeps the better score.
    auto scores = Posted("score");
    ASSERT_EQ(scores.size(), 5u);
    auto rounded = [](double mean) { return std::to_string(static_cast<int>(std::nearbyint(mean))); };
    std::vector<std::string> levelScores;
    for (const auto& s : scores) levelScores.push_back(s.Form("level_score"));
    EXPECT_EQ(levelScores, (std::vector<std::string>{"0", "0", rounded((best[1] + best[2] + best[3]) / 3.0),
                                                     rounded((best[1] + best[2] + best[3] + best[4]) / 4.0), "4"}));
    EXPECT_EQ(Backend().Data().LevelScores(Id("ann"), 1, 1)[0], 4);

    EXPECT_EQ(StickerNames("ann"), (std::vector<std::string>{"stage1_level1_1", "stage1_level1_2", "stage1_level1_3"}));
    EXPECT_EQ(Book("ann", 1)["levels"][0]["rewards"], (Engine::Json::Value{true, true, true}));
    for (const char* prefix : {"WordBuildingScore_1.1.", "SoundsAndSymbolsScore_1.1.", "SoundManipulationScore_1.1.", "MegaMatchScore_1.1"})
        EXPECT_EQ(ScoreFiles("ann", prefix).size(), 1u) << prefix;
    EXPECT_TRUE(QueuedFor("ann").empty());
}

// "ann" plays online, then on with the back-end stopped, then signs in online again: what she
// earned without it waited in the queue and reached the back-end once, and nothing she had
// sent before is sent again.
TEST_F(Session, WhatALearnerEarnsWithoutTheBackEndReachesItOnceAtHerNextSignIn) {
    Play("stopped-backend-1.script", "online");
    ASSERT_EQ(StickerNames("ann"), std::vector<std::string>{"stage1_level1_1"});

    Backend().Stop();
    Play("stopped-backend-2.script", "offline");
    const auto queued = QueuedFor("ann");
    EXPECT_EQ(queued.count(RequestTypes::SET_STICKERS), 2u);
    EXPECT_EQ(queued.count(RequestTypes::SET_LEVEL_SCORES), 2u);
    // Sound Manipulation's attempt once: its last upload.
    EXPECT_EQ(queued.count(RequestTypes::SET_GAME_SCORES), 1u);
    EXPECT_EQ(Book("ann", 1)["levels"][0]["rewards"], (Engine::Json::Value{true, true, true}));

    Backend().Start();
    Backend().ClearReceived();
    Play("stopped-backend-3.script", "back online");
    ExpectEveryAnswerOk();
    EXPECT_TRUE(QueuedFor("ann").empty());

    // Exactly the queued uploads, each once.
    EXPECT_EQ(Posted("sticker").size(), 2u);
    EXPECT_EQ(Posted("score").size(), 2u);
    std::multiset<std::string> games;
    for (const auto& u : Posted("gameScore")) games.insert(u.Form("game"));
    EXPECT_EQ(games, (std::multiset<std::string>{"game_sm"}));
    // The replays go out together, so they may arrive in any order.
    auto names = StickerNames("ann");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"stage1_level1_1", "stage1_level1_2", "stage1_level1_3"}));
    EXPECT_EQ(AttemptSlots("ann", 1, 1), (std::set<int>{3, 4}));
    EXPECT_GT(Backend().Data().LevelScores(Id("ann"), 1, 1)[0], 0);
}

// "ann" (stage 1) and "ben" (stage 2) take turns on one device in three sittings: online while
// the back-end answers uploads 504 for a while (each signs out with uploads still being
// retried), offline (ann takes level 3 to its diamond, which opens level 4), online again.
// The back-end ends with exactly what each earned, under her own account, taken once each,
// and each map shows its learner's own diamond and open levels (the scripts check them).
TEST_F(Session, TwoLearnersTakingTurnsKeepEachHerOwnWorkThroughTimeOutsAndAnOfflineSitting) {
    for (const char* fault : {"POST:gameScore=504x6", "POST:score=504x4", "POST:sticker=504x4"}) Backend().ScriptFault(fault);
    Play("taking-turns-1.script", "online with time-outs");
    Backend().Stop();
    Play("taking-turns-2.script", "offline");
    Backend().Start();
    Play("taking-turns-3.script", "back online");
    EXPECT_TRUE(QueuedFor("ann").empty());
    EXPECT_TRUE(QueuedFor("ben").empty());

    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(StickerNames("ann")), (std::vector<std::string>{"stage1_level1_1", "stage1_level3_1"}));
    EXPECT_EQ(sorted(StickerNames("ben")), (std::vector<std::string>{"stage2_level1_ch_1", "stage2_level1_sh_1"}));
    EXPECT_EQ(AttemptSlots("ann", 1, 1), std::set<int>{4});
    EXPECT_TRUE(AttemptSlots("ann", 2, 1, "sh").empty() && AttemptSlots("ann", 2, 1, "ch").empty());
    EXPECT_EQ(AttemptSlots("ben", 2, 1, "sh"), std::set<int>{4});
    EXPECT_EQ(AttemptSlots("ben", 2, 1, "ch"), std::set<int>{4});
    EXPECT_TRUE(AttemptSlots("ben", 1, 1).empty());
    // ann's level 3 diamond opened her level 4 on the back-end too; ben's levels are his own.
    EXPECT_EQ(Backend().Data().LevelScores(Id("ann"), 1, 4)[2], 4);
    EXPECT_EQ(Backend().Data().FindAccount("ann")->level, 4);
    EXPECT_EQ(Backend().Data().FindAccount("ben")->level, 2);
    for (int level : Backend().Data().LevelScores(Id("ben"), 1, 11)) EXPECT_EQ(level, -1);

    // Once each: every upload the back-end took, it took once (504s and failed sendings aside).
    std::map<std::string, int> taken;
    for (const auto& r : Backend().Received())
        if (r.method == "POST" && r.status == 200 && r.path != "/api/learner/login")
            ++taken[r.path + " " + r.Form("details") + r.Form("sticker_name") + r.Form("level") + ":" + r.Form("level_score") +
                    " " + r.Header("Authorization").substr(0, 12)];
    for (const auto& [upload, times] : taken) EXPECT_EQ(times, 1) << upload;
    for (const char* login : {"ann", "ben"}) {
        std::set<std::string> details;
        for (const auto& u : Backend().Data().GameUploads(Id(login))) EXPECT_TRUE(details.insert(u.details).second) << login;
    }
}

// A teacher plays a level of a stage other than her own: the no-reward screen, and nothing of
// it is sent; the level scores of the stage she picked are fetched for its map.
TEST_F(Session, ATeacherOnAnotherStageSeesTheNoRewardScreenAndUploadsNothing) {
    Play("teacher-session.script");
    ExpectEveryAnswerOk();

    for (const auto& r : Backend().Received())
        EXPECT_TRUE(r.method == "GET" || r.path == "/api/learner/login") << r.method << " " << r.path;
    std::set<std::string> fetched;
    for (const auto& r : Backend().ReceivedOn("score")) fetched.insert(r.Query("stage") + ":" + r.Query("level"));
    EXPECT_TRUE(fetched.count("2:14")) << "the stage-2 map's scores were not fetched";
    EXPECT_TRUE(Backend().Data().GameUploads(Id("tess@school.test")).empty());
    EXPECT_TRUE(StickerNames("tess@school.test").empty());

    // The attempt is kept on the device, under the sound she picked.
    EXPECT_EQ(ScoreFiles("tess@school.test", "SoundsAndSymbolsScore_2.1.ch.").size(), 1u);
    EXPECT_TRUE(QueuedFor("tess@school.test").empty());
}

// "ben" (own stage 2): level 1 through the sound picker, Mega Match's pictures of "sh" to the
// reward scene and a sticker. Every record he made names the sound he picked.
TEST_F(Session, AStageTwoLearnerPlaysALevelOfTheSoundHePicked) {
    Play("stage2-session.script");
    ExpectEveryAnswerOk();

    EXPECT_EQ(StickerNames("ben"), std::vector<std::string>{"stage2_level1_sh_1"});
    EXPECT_EQ(AttemptSlots("ben", 2, 1, "sh"), std::set<int>{4});
    auto uploads = Posted("gameScore");
    ASSERT_FALSE(uploads.empty());
    for (const auto& u : uploads) {
        EXPECT_EQ(u.Form("game"), "game_mm");
        auto details = Engine::Json::Parse(u.Form("details"));
        ASSERT_TRUE(details);
        EXPECT_EQ((*details)["stage"], 2);
        EXPECT_EQ((*details)["sound_name"], "sh");
    }
    auto scores = Posted("score");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].Form("stage"), "2");
    EXPECT_EQ(scores[0].Form("level"), "1");

    // Level 1's first sound row of his stage-2 book holds the sticker he picked.
    auto book = Book("ben", 2);
    EXPECT_EQ(book["levels"][0]["sounds"][0]["rewards"], (Engine::Json::Value{true, false, false}));
    EXPECT_EQ(ScoreFiles("ben", "MegaMatchScore_2.1").size(), 1u);
    EXPECT_TRUE(QueuedFor("ben").empty());
}

}  // namespace

// "cat" (own stage 3) and "dan" (own stage 4) on their first sign-in play level 1 of every game
// of the level's menu, both Mega Match activities among them, to the reward scene: each game's
// score reaches the back-end under its own game and the three stickers picked are theirs.
TEST_F(Session, AStageThreeAndAStageFourLearnerPlayEveryGameOfTheirFirstLevel) {
    struct Case {
        const char* script;
        const char* login;
        int stage;
    } cases[] = {{"stage3-session.script", "cat", 3}, {"stage4-session.script", "dan", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto before = Posted("gameScore").size();
        Play(c.script, c.login);
        std::set<std::string> games;
        auto posted = Posted("gameScore");
        for (auto u = posted.begin() + static_cast<std::ptrdiff_t>(before); u != posted.end(); ++u) games.insert(u->Form("game"));
        EXPECT_EQ(games, (std::set<std::string>{"game_wb", "game_ss", "game_sm", "game_mm"}));
        // Word Builder's attempt carries the level's sound; the others none.
        std::set<int> slots;
        for (const auto& a : Backend().Data().GameAttempts(Id(c.login)))
            if (a.stage == c.stage && a.level == 1) slots.insert(a.slot);
        EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4, 5}));
        const std::string s = std::to_string(c.stage);
        EXPECT_EQ(StickerNames(c.login), (std::vector<std::string>{"stage" + s + "_level1_1", "stage" + s + "_level1_2",
                                                                     "stage" + s + "_level1_3"}));
        for (const std::string prefix : {"WordBuildingScore_", "SoundsAndSymbolsScore_", "SoundManipulationScore_"})
            EXPECT_EQ(ScoreFiles(c.login, prefix + s + ".1.").size(), 1u) << prefix;
    }
    ExpectEveryAnswerOk();
}

// The teacher plays Word Builder's stage-2 words of split spellings, two claps and a capital
// (level 4, "a-e") to the end, every word spelled and none left stuck, then Sound
// Manipulation's chain of that sound (split spellings across two reels, empty cells).
TEST_F(Session, StageTwoWordsOfTwoClapsAndSplitSpellingsArePlayedToTheEnd) {
    Play("stage2-words-session.script");
    EXPECT_EQ(ScoreFiles("tess@school.test", "SoundManipulationScore_2.4.a-e.").size(), 1u);
    auto files = ScoreFiles("tess@school.test", "WordBuildingScore_2.4.a-e.");
    ASSERT_EQ(files.size(), 1u);
    std::string record;
    std::error_code error;
    for (const auto& e : QuendleTest::fs::recursive_directory_iterator(Data() / "tess@school.test", error))
        if (e.path().filename() == files[0]) record = QuendleTest::Slurp(e.path());
    for (const char* word : {"\"cupcake\"", "\"snowflake\"", "\"Kate\"", "\"milkshake\"", "\"skate\""})
        EXPECT_NE(record.find(word), std::string::npos) << word << " is not among the words played:\n" << record;
}
