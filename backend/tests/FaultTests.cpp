// Scripted faults: the spec texts, counted codes, unreadable and error bodies, held
// answers, and that a faulted request changes nothing stored.
#include "backend/Fault.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "backend/tests/BackendClient.h"
#include "backend/tests/Records.h"

#include <gtest/gtest.h>

#include <thread>

namespace Quendle::Backend {
namespace {

using Testing::Bearer;
using Testing::BackendClient;

// A spec reads as an optional method and colon, a target, an equals sign, a kind and an optional x
// with a count. A bare name such as score becomes /api/learner/score, while a full path is kept as
// given. Without a method the fault's method is empty, and without a count its count is -1.
// Garbage and error kinds carry status 200, and hang carries 504.
TEST(FaultSpec, ReadsPathMethodKindAndCount) {
    struct Case {
        const char* spec;
        const char* path;
        const char* method;
        FaultKind kind;
        int status;
        int count;
    } cases[] = {
        {"score=504x2", "/api/learner/score", "", FaultKind::Status, 504, 2},
        {"POST:gameScore=500", "/api/learner/gameScore", "POST", FaultKind::Status, 500, -1},
        {"GET:/api/learner/sticker=401x1", "/api/learner/sticker", "GET", FaultKind::Status, 401, 1},
        {"login=garbage", "/api/learner/login", "", FaultKind::Garbage, 200, -1},
        {"score=errorx3", "/api/learner/score", "", FaultKind::Error, 200, 3},
        {"healthcheck=hang", "/api/learner/healthcheck", "", FaultKind::Hang, 504, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        auto fault = ParseFault(c.spec);
        // An assertion, not an expectation, because the lines below dereference the fault.
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->path, c.path);
        EXPECT_EQ(fault->method, c.method);
        EXPECT_EQ(fault->kind, c.kind);
        EXPECT_EQ(fault->status, c.status);
        EXPECT_EQ(fault->count, c.count);
    }
    // A spec is refused whole, not partly applied: either side of the equals sign may be missing,
    // the code may lie just outside the accepted range (99, 600), the count may be zero, negative
    // or absent after the x, or the method or kind may be unknown.
    for (const char* bad : {"score", "=500", "score=", "score=99", "score=600", "score=-500", "score=504x0",
                            "score=504x", "score=504x-1", "PUT:score=500", "score=teapot"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseFault(bad));
    }
}

// The members depend on their order: the back-end must be up before the client can take its port,
// and the client must exist before ann signs in. The string ann holds the complete authorization
// header value, not the bare token.
class Faults : public ::testing::Test {
protected:
    TestBackend backend;
    BackendClient client{backend.Port()};
    std::string ann = Bearer(client.SignIn("ann", "ann-pass-1"));
};

TEST_F(Faults, ScriptedCodesAnswerTheirCountThenTheRealAnswerReturns) {
    for (int code : {504, 500, 401, 503}) {
        SCOPED_TRACE(code);
        // Without this the requests of the previous code would still be listed, and the count of
        // three below would hold only for the first round.
        backend.ClearReceived();
        backend.ScriptFault(Fault::Code("score", code, 2));
        EXPECT_EQ(client.Get("/api/learner/score?level=3&stage=1", ann).status, code);
        EXPECT_EQ(client.Get("/api/learner/score?level=3&stage=1", ann).status, code);
        // The count of 2 is used up by now, so this third request reaches the real handler. Its
        // level=3 asks for levels 1 to 3, hence three entries.
        auto real = client.Get("/api/learner/score?level=3&stage=1", ann);
        EXPECT_EQ(real.status, 200);
        EXPECT_EQ(real.Json()["data"]["levels"].size(), 3u);
        auto received = backend.ReceivedOn("score");
        ASSERT_EQ(received.size(), 3u);
        // Faulted requests are noted like served ones, with the status that was actually sent and
        // the query still readable.
        EXPECT_EQ(received[0].status, code);
        EXPECT_EQ(received[2].status, 200);
        EXPECT_EQ(received[0].Query("level"), "3");
    }
}

TEST_F(Faults, GarbageAndErrorBodiesComeWith200) {
    backend.ScriptFault(Fault::Garbage("login", 1));
    auto garbage = client.Post("/api/learner/login", {{"username", "ann"}, {"password", "ann-pass-1"}});
    EXPECT_EQ(garbage.status, 200);
    // The credentials are right, so the unreadable body comes from the fault alone. It must not
    // contain the refusal text either, or a client would take it for a wrong password.
    EXPECT_TRUE(garbage.Json().is_discarded());
    EXPECT_EQ(garbage.body.find("Invalid credentials"), std::string::npos);

    backend.ScriptFault("gameScore=errorx1");
    auto error = client.Get("/api/learner/gameScore?&stage=1", ann);
    EXPECT_EQ(error.status, 200);
    EXPECT_NE(error.body.find("Error"), std::string::npos);
    // The same request again: the count of 1 is spent, so the word Error has to be gone.
    EXPECT_EQ(client.Get("/api/learner/gameScore?&stage=1", ann).body.find("Error"), std::string::npos);
}

TEST_F(Faults, AFaultKeepsToItsMethodAndPathUntilCleared) {
    // No count is given, so the fault lasts until ClearFaults. Two uploads fail in a row to show
    // that it isn't used up by the first, while a GET on the same path and a GET on another path
    // go through.
    backend.ScriptFault("POST:score=500");
    const Fields upload{{"stage", "1"}, {"stage_score", "0"}, {"level", "1"}, {"level_score", "2"}};
    EXPECT_EQ(client.Get("/api/learner/score?level=1&stage=1", ann).status, 200);
    EXPECT_EQ(client.Post("/api/learner/score", upload, ann).status, 500);
    EXPECT_EQ(client.Post("/api/learner/score", upload, ann).status, 500);
    EXPECT_EQ(client.Get("/api/learner/sticker", ann).status, 200);
    backend.ClearFaults();
    EXPECT_EQ(client.Post("/api/learner/score", upload, ann).status, 200);
}

TEST_F(Faults, AFaultedUploadIsNotStoredAndItsRetryIsStoredOnce) {
    auto id = backend.Data().FindAccount("ann")->id;
    const Fields upload{{"game", "game_wb"}, {"game_score", "3"},
                        {"details", Testing::WordBuilderRecord(1, 1, "a", "05/06/2026 08:00:00",
                                                               {"05/06/2026 08:01:00"})}};
    // One 504 followed by normal service is what a client sees when it retries after a timeout.
    // The store must hold nothing after the first attempt and one upload after the second, so a
    // retry can't count twice.
    backend.ScriptFault(Fault::Code("gameScore", 504, 1));
    EXPECT_EQ(client.Post("/api/learner/gameScore", upload, ann).status, 504);
    EXPECT_TRUE(backend.Data().GameUploads(id).empty());
    EXPECT_EQ(client.Post("/api/learner/gameScore", upload, ann).status, 200);
    EXPECT_EQ(backend.Data().GameUploads(id).size(), 1u);
    // The faulted request was still noted with its fields.
    auto received = backend.ReceivedOn("gameScore");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].FormNames(), (std::vector<std::string>{"game", "game_score", "details"}));
    EXPECT_EQ(received[0].Header("authorization"), ann);
}

TEST_F(Faults, AHeldAnswerWaitsForItsReleaseAndThenIs504) {
    backend.ScriptFault(Fault::Hang("healthcheck", 1));
    Testing::Answer held;
    // The call blocks until its answer is released, so it needs a thread of its own. Its result is
    // read only after the join.
    std::thread caller([&] { held = client.Get("/api/learner/healthcheck"); });
    // Waiting here makes sure that the request has arrived and used up the fault's single count.
    // Otherwise the list below could still be empty, or the second health check could be the one
    // that gets held.
    backend.WaitUntilHeld(1);
    auto pending = backend.ReceivedOn("healthcheck");
    ASSERT_EQ(pending.size(), 1u);
    // Status 0 marks a request that was noted but not yet answered.
    EXPECT_EQ(pending[0].status, 0);
    // Other requests are served meanwhile.
    EXPECT_EQ(client.Get("/api/learner/healthcheck").status, 200);
    // The release has to come before the join, since the thread ends only when its answer arrives.
    backend.ReleaseHangs();
    caller.join();
    EXPECT_EQ(held.status, 504);
}

TEST_F(Faults, StoppingLetsHeldAnswersGo) {
    // Nothing releases this fault explicitly, so Stop itself has to end the wait. If it didn't,
    // the test would hang here instead of failing an expectation.
    backend.ScriptFault(Fault::Hang("sticker"));
    std::thread caller([&] { client.Get("/api/learner/sticker", ann); });
    backend.WaitUntilHeld(1);
    backend.Stop();  // returns only once the held request is over
    caller.join();
    EXPECT_FALSE(backend.IsRunning());
}

}  // namespace
}  // namespace Quendle::Backend
