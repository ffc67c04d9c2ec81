// Whole sessions of the program, as a learner and a teacher use it: quendle runs headless as
// a child process against a real back-end, playing a script of typing and clicks that also
// checks what the screen shows; afterwards the test reads what the back-end stored and
// received and what the program left in its data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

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

    // The uploads the back-end received on an endpoint, by method.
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
