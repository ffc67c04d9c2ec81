// One game attempt is uploaded many times (after every word or answer), and a client's
// offline queue may replay an earlier upload after a later one: the attempt keeps the
// record that had come furthest, while every upload is kept as received.
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "backend/tests/BackendClient.h"
#include "backend/tests/Records.h"

#include <gtest/gtest.h>

#include <set>

namespace Quendle::Backend {
namespace {

using Testing::Bearer;
using Testing::BackendClient;
using Testing::MegaMatchRecord;
using Testing::WordBuilderRecord;

struct Upload {
    const char* game;
    int score;
    std::string details;
};

// Ann, signed in on a back-end, uploading game scores.
class Uploader {
public:
    explicit Uploader(TestBackend& backend)
        : backend_(backend), client_(backend.Port()), token_(Bearer(client_.SignIn("ann", "ann-pass-1"))),
          id_(backend.Data().FindAccount("ann")->id) {}

    void Send(const Upload& u) {
        auto answer = client_.Post("/api/learner/gameScore",
                                   {{"game", u.game}, {"game_score", std::to_string(u.score)}, {"details", u.details}},
                                   token_);
        ASSERT_EQ(answer.status, 200) << answer.body;
    }
    int TableScore(int level, int slot) {
        return client_.Get("/api/learner/gameScore?&stage=1", token_).Json()["levels"][level - 1]["scores"][slot - 1];
    }
    std::vector<GameAttempt> Attempts() { return backend_.Data().GameAttempts(id_); }
    size_t UploadCount() { return backend_.Data().GameUploads(id_).size(); }

private:
    TestBackend& backend_;
    BackendClient client_;
    std::string token_;
    std::int64_t id_;
};

class Attempts : public ::testing::Test {
protected:
    TestBackend backend;
    Uploader ann{backend};
};

const std::string A = "09/10/2026 14:00:00";
// Word Builder's uploads of one attempt: after word 1, word 2, and the last word with the stars.
const Upload Word1{"game_wb", 0, WordBuilderRecord(1, 2, "a", A, {"09/10/2026 14:01:00"})};
const Upload Word2{"game_wb", 0, WordBuilderRecord(1, 2, "a", A, {"09/10/2026 14:01:00", "09/10/2026 14:02:00"})};
const Upload Word3{"game_wb", 3, WordBuilderRecord(1, 2, "a", A, {"09/10/2026 14:01:00", "09/10/2026 14:02:00",
                                                                   "09/10/2026 14:03:00"})};

TEST(AttemptOrder, TheRecordThatCameFurthestStaysWhateverTheArrivalOrder) {
    struct Case {
        const char* what;
        std::vector<Upload> order;
    } cases[] = {
        {"in order", {Word1, Word2, Word3}},
        {"an earlier word replayed last", {Word1, Word3, Word2}},
        {"all replayed backwards", {Word3, Word2, Word1}},
        {"the last word twice", {Word3, Word1, Word3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestBackend backend;
        Uploader ann(backend);
        for (const auto& u : c.order) ann.Send(u);
        auto attempts = ann.Attempts();
        ASSERT_EQ(attempts.size(), 1u);
        EXPECT_EQ(attempts[0].details, Word3.details);
        EXPECT_EQ(attempts[0].gameScore, 3);
        EXPECT_EQ(attempts[0].progressItems, 3);
        // Every upload is kept as received, an identical resend once.
        std::set<std::string> distinct;
        for (const auto& u : c.order) distinct.insert(u.details);
        EXPECT_EQ(ann.UploadCount(), distinct.size());
        EXPECT_EQ(ann.TableScore(2, 1), 3);
    }
}

TEST_F(Attempts, AttemptTimesAreComparedAsTimesNotAsText) {
    // Across a year's end the text "01/01/2027 ..." sorts before "12/31/2026 ...".
    const std::string attempt = "12/31/2026 23:59:00";
    Upload before{"game_sm", 0, WordBuilderRecord(1, 1, "", attempt, {"12/31/2026 23:59:30"})};
    Upload after{"game_sm", 2, WordBuilderRecord(1, 1, "", attempt, {"01/01/2027 00:00:10"})};
    ann.Send(after);
    ann.Send(before);
    auto attempts = ann.Attempts();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].details, after.details);
    EXPECT_EQ(attempts[0].progressTime, "2027-01-01 00:00:10");
}

TEST_F(Attempts, AResumedMegaMatchRecordWithFewerAnswersIsStillTheNewer) {
    // A level resumed half-way uploads only the answers since the resume, under the same attempt time.
    const std::string attempt = "02/03/2026 11:00:00";
    Upload firstPart{"game_mm", 0, MegaMatchRecord(1, 5, 1, attempt, {"02/03/2026 11:01:00", "02/03/2026 11:02:00"})};
    Upload resumed{"game_mm", 2, MegaMatchRecord(1, 5, 1, attempt, {"02/03/2026 16:00:00"})};
    ann.Send(resumed);
    ann.Send(firstPart);
    auto attempts = ann.Attempts();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].details, resumed.details);
    EXPECT_EQ(ann.TableScore(5, 4), 2);
}

TEST_F(Attempts, AttemptsOfOneLevelAreKeptApartAndTheTableShowsTheBest) {
    const std::string later = "09/11/2026 08:00:00";
    Upload laterFinal{"game_wb", 2, WordBuilderRecord(1, 2, "a", later, {"09/11/2026 08:05:00"})};
    ann.Send(Word3);
    ann.Send(laterFinal);
    ann.Send(Word1);  // a late replay of the first attempt changes neither attempt
    auto attempts = ann.Attempts();
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0].details, Word3.details);
    EXPECT_EQ(attempts[1].details, laterFinal.details);
    EXPECT_EQ(ann.TableScore(2, 1), 3);

    // The two Mega Match activities of one attempt time are two attempts too.
    ann.Send({"game_mm", 1, MegaMatchRecord(1, 2, 1, A, {"09/10/2026 14:10:00"})});
    ann.Send({"game_mm", 4, MegaMatchRecord(1, 2, 2, A, {"09/10/2026 14:10:00"})});
    EXPECT_EQ(ann.TableScore(2, 4), 1);
    EXPECT_EQ(ann.TableScore(2, 5), 4);
}

}  // namespace
}  // namespace Quendle::Backend
