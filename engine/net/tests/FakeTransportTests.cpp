// The scripted transport that unit tests of the hub rely on, and the process-wide default.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/Http.h"

namespace Engine::Http {
namespace {

// An https address, because the URL rules also apply to the fake: plain http to this host would be
// blocked before any route is looked up.
constexpr const char* Base = "https://hub.test/api/learner/";

std::string Url(const std::string& endpoint) { return Base + endpoint; }

TEST(FakeTransportTest, PicksTheMostSpecificRoute) {
    FakeTransport fake;
    // The broadest prefix is scripted first, so choosing by order of scripting would answer 404
    // for the score URLs. Level 3 matches the exact route and level 4 falls back to the longer
    // prefix. The POST takes the route scripted for its method, though the "score" prefix is the
    // same length.
    fake.ScriptPrefix(Base, FakeReply::Answer(404, "any"));
    fake.ScriptPrefix(Url("score"), FakeReply::Answer(200, "score prefix"));
    fake.Script(Url("score?level=3&stage=1"), FakeReply::Answer(200, "exact"));
    fake.ScriptPrefix(Method::Post, Url("score"), FakeReply::Answer(201, "post score"));

    struct Case {
        Request request;
        Response expected;
    };
    const std::vector<Case> cases = {
        {Request::Get(Url("score?level=3&stage=1")), Response::Answer(200, "exact")},
        {Request::Get(Url("score?level=4&stage=1")), Response::Answer(200, "score prefix")},
        {Request::Post(Url("score")), Response::Answer(201, "post score")},
        {Request::Get(Url("sticker")), Response::Answer(404, "any")},
        {Request::Get("https://other.test/"), Response::NoAnswerWith("No reply scripted for https://other.test/")},
    };
    std::vector<std::shared_ptr<Transfer>> transfers;
    for (const auto& c : cases) transfers.push_back(fake.Send(c.request));
    // The URL without a script counts too: it completes as NoAnswer and does not stay in flight.
    EXPECT_EQ(fake.Poll(0), static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(transfers[i]->IsDone()) << i;
        const Response& got = transfers[i]->Result();
        EXPECT_EQ(got.outcome, cases[i].expected.outcome) << i;
        EXPECT_EQ(got.status, cases[i].expected.status) << i;
        EXPECT_EQ(got.body, cases[i].expected.body) << i;
        EXPECT_EQ(got.error, cases[i].expected.error) << i;
    }
}

TEST(FakeTransportTest, RepliesOfOneRouteComeInOrderAndTheLastRepeats) {
    FakeTransport fake;
    // Scripting the same URL again adds a reply behind the earlier ones and does not replace them.
    fake.Script(Url("sticker"), FakeReply::Answer(504));
    fake.Script(Url("sticker"), FakeReply::Answer(504));
    fake.Script(Url("sticker"), FakeReply::Answer(200, "{}"));
    std::vector<int> statuses;
    // Four sends meet three scripted replies, so the fourth receives the final 200 again.
    for (int i = 0; i < 4; ++i) {
        auto transfer = fake.Send(Request::Get(Url("sticker")));
        fake.Poll(0);
        statuses.push_back(transfer->Result().status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{504, 504, 200, 200}));
}

TEST(FakeTransportTest, CompletesOnlyInsidePollAfterTheScriptedDelay) {
    FakeTransport fake;
    // After(2) lets two polls pass first: the first Poll below completes just the login, the
    // second returns 0 and the third completes this one.
    fake.Script(Url("healthcheck"), FakeReply::Answer(200, "OK").After(2));
    fake.Script(Url("login"), FakeReply::NoAnswer("Connection refused"));
    int callbacks = 0;
    auto slow = fake.Send(Request::Get(Url("healthcheck")));
    auto failed = fake.Send(Request::Post(Url("login")));
    slow->OnComplete([&](const Response&) { ++callbacks; });
    // A failure reaches the callback the same way as an answer, so a listener has to look at the
    // outcome.
    failed->OnComplete([&](const Response& r) {
        ++callbacks;
        EXPECT_EQ(r.outcome, Outcome::NoAnswer);
    });
    EXPECT_FALSE(slow->IsDone());
    EXPECT_FALSE(failed->IsDone());
    EXPECT_EQ(fake.InFlight(), 2u);

    EXPECT_EQ(fake.Poll(0), 1);
    EXPECT_TRUE(failed->IsDone());
    EXPECT_EQ(failed->Result().status, 0);
    EXPECT_EQ(failed->Result().error, "Connection refused");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(fake.Poll(0), 0);
    EXPECT_FALSE(slow->IsDone());
    EXPECT_EQ(fake.Poll(0), 1);
    EXPECT_TRUE(slow->IsDone());
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(fake.InFlight(), 0u);
}

TEST(FakeTransportTest, RecordsWhatWasSentButNotWhatWasBlocked) {
    FakeTransport fake;
    Request login = Request::Post(Url("login"));
    login.AddField("username", "amy").AddField("password", "pw");
    Request scores = Request::Get(Url("gameScore?&stage=2"));
    scores.AddHeader("Authorization", "Bearer t");
    fake.Send(login);
    fake.Send(scores);
    // Breaks the URL rule: plain http to a host that is not loopback.
    auto blocked = fake.Send(Request::Get("http://hub.test/api/learner/healthcheck"));
    // Breaks the header rule: the CR LF in the value would begin a second header line.
    auto injected = fake.Send(Request::Get(Url("x")).AddHeader("Authorization", "Bearer t\r\nX-Evil: 1"));

    // Both refused requests are absent although four were sent. ASSERT stops the test here if the
    // size is wrong, before the list is indexed.
    ASSERT_EQ(fake.Requests().size(), 2u);
    EXPECT_EQ(fake.Requests()[0].method, Method::Post);
    ASSERT_EQ(fake.Requests()[0].form.size(), 2u);
    EXPECT_EQ(fake.Requests()[0].form[1].name, "password");
    EXPECT_EQ(fake.Requests()[1].url, Url("gameScore?&stage=2"));
    EXPECT_EQ(fake.Requests()[1].headers[0].value, "Bearer t");

    // The refusal was decided in Send but is reported by the next Poll.
    EXPECT_FALSE(blocked->IsDone());
    fake.Poll(0);
    for (const auto& transfer : {blocked, injected}) {
        ASSERT_TRUE(transfer->IsDone());
        EXPECT_EQ(transfer->Result().outcome, Outcome::Blocked);
        EXPECT_EQ(transfer->Result().status, 0);
        EXPECT_FALSE(transfer->Result().error.empty());
    }
    fake.ClearRequests();
    EXPECT_TRUE(fake.Requests().empty());
}

TEST(FakeTransportTest, AnAbortedTransferNeverCompletes) {
    FakeTransport fake;
    // The delay of one poll leaves room for both kinds of abort: one before any Poll, and one
    // after the first Poll has used up the delay.
    fake.ScriptPrefix(Base, FakeReply::Answer(200, "late").After(1));
    bool called = false;
    auto early = fake.Send(Request::Get(Url("a")));
    auto midway = fake.Send(Request::Get(Url("b")));
    early->OnComplete([&](const Response&) { called = true; });
    midway->OnComplete([&](const Response&) { called = true; });
    early->Abort();
    fake.Poll(0);
    midway->Abort();
    EXPECT_EQ(fake.InFlight(), 0u);
    // Without the aborts, the first of these polls would have completed both transfers.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fake.Poll(0), 0);
    EXPECT_FALSE(called);
    for (const auto& transfer : {early, midway}) {
        EXPECT_FALSE(transfer->IsDone());
        EXPECT_TRUE(transfer->IsAborted());
    }
    // A callback set after the abort is ignored too.
    early->OnComplete([&](const Response&) { called = true; });
    EXPECT_FALSE(called);
}

// What a completion callback may do: send the next request (it waits for the next Poll),
// abort a transfer completed in the same Poll (its own callback is dropped), or throw
// (logged; the others still complete).
TEST(FakeTransportTest, CallbacksCannotDisturbOtherCompletions) {
    FakeTransport fake;
    fake.ScriptPrefix(Base, FakeReply::Answer(200, "ok"));
    // In place before the Poll, since the check below looks for the error that Finish logs there.
    LogCapture log;
    std::vector<std::string> calls;
    std::shared_ptr<Transfer> retry;
    auto first = fake.Send(Request::Get(Url("1")));
    auto second = fake.Send(Request::Get(Url("2")));
    auto third = fake.Send(Request::Get(Url("3")));
    auto fourth = fake.Send(Request::Get(Url("4")));
    // Runs first because callbacks follow the order of the batch. By then the four transfers are
    // already marked done, so aborting the third costs it only its callback.
    first->OnComplete([&](const Response&) {
        calls.push_back("first");
        retry = fake.Send(Request::Get(Url("retry")));
        third->Abort();
        // Thrown last, after the new send and the abort have taken effect.
        throw std::runtime_error("listener went wrong");
    });
    second->OnComplete([&](const Response&) { calls.push_back("second"); });
    third->OnComplete([&](const Response&) { calls.push_back("third"); });
    fourth->OnComplete([&](const Response&) { calls.push_back("fourth"); });

    // Counts transfers marked done, not callbacks that ran to the end, so the first, which threw,
    // and the third, which lost its callback, are included.
    EXPECT_EQ(fake.Poll(0), 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "fourth"}));
    EXPECT_TRUE(third->IsDone());  // it was done before the abort; only its callback went
    EXPECT_TRUE(log.Contains(LogLevel::Error, "HTTP completion callback failed: listener went wrong"));
    ASSERT_TRUE(retry);
    EXPECT_FALSE(retry->IsDone());
    // The request sent from the callback was not part of the running batch, so it takes a Poll of
    // its own.
    EXPECT_EQ(fake.Poll(0), 1);
    EXPECT_TRUE(retry->IsDone());
}

TEST(FakeTransportTest, ACallbackSetAfterCompletionRunsAtOnce) {
    FakeTransport fake;
    fake.Script(Url("h"), FakeReply::Answer(200, "OK"));
    auto transfer = fake.Send(Request::Get(Url("h")));
    fake.Poll(0);
    std::string body;
    // The transfer is already done, so OnComplete runs the callback before it returns and no
    // further Poll is needed.
    transfer->OnComplete([&](const Response& r) { body = r.body; });
    EXPECT_EQ(body, "OK");
}

TEST(HttpDefaultTest, TestsReplaceTheTransportAndResetIt) {
    // The default is shared by the whole process, so an earlier test may have left a transport in
    // it.
    ResetDefault();
    EXPECT_FALSE(HasDefault());
    EXPECT_EQ(Poll(5), 0);   // polling before anything is installed makes nothing
    EXPECT_FALSE(HasDefault());

    auto fake = std::make_shared<FakeTransport>();
    fake->Script(Url("healthcheck"), FakeReply::Answer(200, "OK"));
    {
        ScopedDefault scoped(fake);
        // Compares addresses, so it is this very fake that is installed and not another transport
        // of the same kind.
        EXPECT_EQ(&Default(), fake.get());
        auto transfer = Send(Request::Get(Url("healthcheck")));
        EXPECT_EQ(Poll(0), 1);
        EXPECT_EQ(transfer->Result().body, "OK");
    }
    // The slot was empty when the scope began, so an empty slot is what the scope puts back.
    EXPECT_FALSE(HasDefault());

    // The test still holds its own reference, so the fake outlived the scope and can be installed
    // again.
    SetDefault(fake);
    EXPECT_EQ(&Default(), fake.get());
    ResetDefault();
    // Default makes a new transport for the empty slot, and the cast gives null if it is not a
    // CurlTransport.
    EXPECT_NE(dynamic_cast<CurlTransport*>(&Default()), nullptr);  // the program's transport
    // Drops the transport that the call to Default just made, so later tests start with none.
    ResetDefault();
}

}  // namespace
}  // namespace Engine::Http
