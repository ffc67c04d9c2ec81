// The libcurl transport against real servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/CurlTransport.h"
#include "engine/net/tests/TestServers.h"

namespace Engine::Http {
namespace {

using Testing::LoopbackServer;
using Testing::RawServer;
using Testing::RefusingPort;
using Testing::TestCertificate;

// Polls with a few ms of real waiting each time until done holds.
bool PollUntil(Transport& transport, const std::function<bool()>& done, int limitMs = 3000) {
    // The condition is tested before the deadline, so one that already holds returns true without
    // a single poll. The deadline is looked at only between polls, so the limit can be overrun by
    // the length of one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        transport.Poll(5);
    }
    return true;
}

// A transfer that is not done in time fails the test but does not end it: the caller then gets the
// default result, NoAnswer with status 0 and empty texts. The result is returned by value, so it
// outlives the transfer.
Response Fetch(CurlTransport& transport, Request request) {
    auto transfer = transport.Send(std::move(request));
    EXPECT_TRUE(PollUntil(transport, [&] { return transfer->IsDone(); }));
    return transfer->Result();
}

// GoogleTest builds a new fixture for each test, so recorded requests and changed settings do not
// carry over from one test to the next.
class CurlTransportTest : public ::testing::Test {
protected:
    LoopbackServer server;
    // Declared after the server, so its connections close before the server stops.
    CurlTransport transport;
};

TEST_F(CurlTransportTest, StatusCodesAndBodiesPassThrough) {
    // 504 reports a gateway's time-out, yet a server sent it, so it must come back as Answered and
    // not as the NoAnswer of a local time-out.
    for (int status : {200, 401, 500, 504}) {
        const Response r = Fetch(transport, Request::Get(server.Url("/status/" + std::to_string(status))));
        EXPECT_EQ(r.outcome, Outcome::Answered) << status;
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, "status " + std::to_string(status));
        EXPECT_EQ(r.error, "") << status;
    }
}

TEST_F(CurlTransportTest, FormFieldsArriveInOrderAndDecodeToTheOriginalText) {
    // The values hold characters that would change the form if sent raw: an unescaped "&" in
    // "p+q&r=s" would end the field at "p+q" and start another named "r". The escaped bytes in
    // details are two UTF-8 characters of two and three bytes.
    const std::vector<FormField> fields = {
        {"username", "amy lee"},
        {"password", "p+q&r=s"},
        {"details", "{\"sound_name\":\"\xC3\xA9\xE2\x9C\x93\",\"score\":1}"},
        {"empty", ""},
    };
    Request request = Request::Post(server.Url("/form"));
    request.form = fields;
    const Response r = Fetch(transport, request);
    ASSERT_EQ(r.status, 200) << r.error;
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].contentType, FormContentType);
    // Multi-byte characters are encoded byte by byte, and an empty value keeps its name and "="
    // sign.
    EXPECT_EQ(seen[0].body,
              "username=amy%20lee&password=p%2Bq%26r%3Ds&"
              "details=%7B%22sound_name%22%3A%22%C3%A9%E2%9C%93%22%2C%22score%22%3A1%7D&empty=");
    // These lookups go by name, so they prove only the decoding; the order of the fields rests on
    // the raw body compared above.
    ASSERT_EQ(seen[0].params.size(), fields.size());
    for (const auto& field : fields) {
        auto it = seen[0].params.find(field.name);
        ASSERT_NE(it, seen[0].params.end()) << field.name;
        EXPECT_EQ(it->second, field.value);
    }
}

TEST(CurlTransportRawTest, HeadersGoInOrderAndTheUrlAsBuilt) {
    RawServer raw(RawServer::Mode::Answer);
    CurlTransport transport;
    // The empty part between "?" and "&" is deliberate: a client that tidied the query would send
    // "?stage=2" and fail the check on the request line.
    Request withHeaders = Request::Get(raw.Url("/api/learner/gameScore?&stage=2"));
    withHeaders.AddHeader("X-First", "1").AddHeader("Authorization", "Bearer abc").AddHeader("X-Last", "3");
    Request plain = Request::Get(raw.Url("/api/learner/healthcheck"));
    Request post = Request::Post(raw.Url("/api/learner/sticker"));
    post.AddHeader("Authorization", "Bearer abc").AddField("sticker_name", "stage1_level3_2");
    // Each request is finished before the next is sent, so the recorded requests can be matched by
    // index below.
    for (const auto& request : {withHeaders, plain, post}) EXPECT_EQ(Fetch(transport, request).body, "raw");

    const auto requests = raw.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const std::string& head = requests[0];
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" check.
    EXPECT_EQ(head.rfind("GET /api/learner/gameScore?&stage=2 HTTP/1.1\r\n", 0), 0u) << head;
    const auto first = head.find("\r\nX-First: 1\r\n");
    const auto auth = head.find("\r\nAuthorization: Bearer abc\r\n");
    const auto last = head.find("\r\nX-Last: 3\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(auth, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(first, auth);
    EXPECT_LT(auth, last);

    EXPECT_EQ(requests[1].rfind("GET /api/learner/healthcheck HTTP/1.1\r\n", 0), 0u);
    // This request follows one that carried the header on the same transport, so a header left
    // over from the earlier transfer would show up here.
    EXPECT_EQ(requests[1].find("Authorization"), std::string::npos);
    EXPECT_EQ(requests[1].find("Content-Type"), std::string::npos);

    const std::string& form = requests[2];
    EXPECT_EQ(form.rfind("POST /api/learner/sticker HTTP/1.1\r\n", 0), 0u);
    // A missing Content-Type would give npos, the largest value, and pass this comparison; the
    // next check is what proves the header is there.
    EXPECT_LT(form.find("\r\nAuthorization: Bearer abc\r\n"), form.find("\r\nContent-Type: "));
    EXPECT_NE(form.find("\r\nContent-Type: application/x-www-form-urlencoded; charset=UTF-8\r\n"), std::string::npos);
    // The 4 skips the blank line "\r\n\r\n" that ends the headers, leaving only the body.
    EXPECT_EQ(form.substr(form.find("\r\n\r\n") + 4), "sticker_name=stage1_level3_2");
}

// Every way of getting no answer is kept apart from HTTP statuses: code 0 with libcurl's text.
TEST_F(CurlTransportTest, FailuresWithoutAnAnswerAreNoAnswer) {
    RefusingPort refusing;
    RawServer resetting(RawServer::Mode::Reset);
    CurlSettings quick;
    // Short enough to end well inside both the 2 second check below and the 3000 ms that Fetch
    // polls for.
    quick.totalTimeoutMs = 300;
    struct Case {
        const char* name;
        std::string url;
        CurlSettings settings;
        // Only a fragment of the error text is compared; "onnect" matches both "Connect" and
        // "connect".
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {"refused", "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/", {}, "onnect"},
        {"reset", resetting.Url("/status/200"), {}, "reset"},
        {"TLS to a plain server", "https://127.0.0.1:" + std::to_string(server.Port()) + "/status/200", {}, "SSL"},
        {"total time-out", server.Url("/hang"), quick, "timed out"},
    };
    for (const auto& c : cases) {
        // Settings apply to transfers sent afterwards, so they are set before each Fetch. A case
        // with {} puts the defaults back.
        transport.SetSettings(c.settings);
        const auto started = std::chrono::steady_clock::now();
        const Response r = Fetch(transport, Request::Get(c.url));
        EXPECT_EQ(r.outcome, Outcome::NoAnswer) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.body, "") << c.name;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
        // The default time-outs are 10 and 30 seconds, so the cases that use them must fail on the
        // error itself and not by running out of time.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.name;
    }
}

TEST(CurlTransportTlsTest, PeerAndHostAreAlwaysVerified) {
    struct Case {
        const char* name;
        const char* subjectAltName;
        bool trusted;
        bool answered;
        const char* errorPart;
    };
    // The last case trusts the certificate but connects to an address it does not name, so only
    // the host check can refuse it. The middle case names the right address, so only the missing
    // trust can.
    const Case cases[] = {
        {"trusted, right address", "IP:127.0.0.1", true, true, ""},
        {"self-signed, not trusted", "IP:127.0.0.1", false, false, "certificate"},
        {"trusted, other host name", "DNS:other.example", true, false, "127.0.0.1"},
    };
    for (const auto& c : cases) {
        TestCertificate certificate(c.subjectAltName);
        LoopbackServer server(&certificate);
        CurlSettings settings;
        if (c.trusted) settings.trustedCertificatesPem = certificate.Pem();
        CurlTransport transport(settings);
        const Response r = Fetch(transport, Request::Get(server.Url("/status/200")));
        EXPECT_EQ(r.HasAnswer(), c.answered) << c.name << ": " << r.error;
        EXPECT_EQ(r.status, c.answered ? 200 : 0) << c.name;
        // An empty errorPart is found at position 0 of any text, so for the answered case this
        // check passes whatever the error is.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(CurlTransportLimitTest, AnAnswerLargerThanTheLimitFailsWithAClearError) {
    // 8u << 20 is 8 * 1,048,576 = 8,388,608 bytes.
    EXPECT_EQ(CurlSettings{}.maxBodyBytes, 8u << 20) << "well above any record of the protocol";
    LoopbackServer server;
    CurlSettings settings;
    settings.maxBodyBytes = 1000;
    CurlTransport transport(settings);
    // The limit is inclusive: 1000 bytes pass and 1001 fail. A chunked answer states no total
    // length in advance, so its size has to be counted as the data arrives.
    struct Case {
        std::string path;
        bool fits;
    } cases[] = {{"/bytes/1000", true}, {"/bytes/1001", false}, {"/chunked/1000", true}, {"/chunked/50000", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Response r = Fetch(transport, Request::Get(server.Url(c.path)));
        if (c.fits) {
            EXPECT_EQ(r.outcome, Outcome::Answered);
            EXPECT_EQ(r.body.size(), 1000u);
        } else {
            // What was received before the limit was passed is thrown away, so a caller never sees
            // a cut-off body as an answer.
            EXPECT_EQ(r.outcome, Outcome::NoAnswer);
            EXPECT_EQ(r.body, "");
            EXPECT_EQ(r.error, "The answer is larger than the limit of 1000 bytes");
        }
    }
}

TEST_F(CurlTransportTest, RedirectsAreNotFollowed) {
    // The redirect itself is the answer, so the caller gets the 302; following it would show up as
    // a hit on the target.
    const Response r = Fetch(transport, Request::Get(server.Url("/redirect")));
    EXPECT_EQ(r.outcome, Outcome::Answered);
    EXPECT_EQ(r.status, 302);
    EXPECT_EQ(server.TargetHits(), 0);
}

TEST_F(CurlTransportTest, PlainHttpToAnotherHostIsBlockedWithoutTraffic) {
    // The v4-mapped form of 127.0.0.1 would reach this very server if it were let through.
    const std::string port = std::to_string(server.Port());
    auto mapped = transport.Send(Request::Get("http://[::ffff:127.0.0.1]:" + port + "/status/200"));
    auto remote = transport.Send(Request::Get("http://example.org/api/learner/healthcheck"));
    // Even a refused request is not done on return from Send, so callers can set a callback first
    // and see one order of events for every outcome.
    EXPECT_FALSE(mapped->IsDone());
    EXPECT_EQ(transport.Poll(0), 2);  // decided without waiting for any I/O
    for (const auto& transfer : {mapped, remote}) {
        ASSERT_TRUE(transfer->IsDone());
        EXPECT_EQ(transfer->Result().outcome, Outcome::Blocked);
        EXPECT_EQ(transfer->Result().status, 0);
        EXPECT_NE(transfer->Result().error.find("plain http is allowed only to loopback hosts"), std::string::npos);
    }
    // A normal fetch afterwards shows that the refusals left the transport usable.
    EXPECT_EQ(Fetch(transport, Request::Get(server.Url("/status/200"))).status, 200);
    EXPECT_EQ(server.RequestCount(), 1);  // only the loopback request arrived
}

TEST_F(CurlTransportTest, ManyTransfersInFlightCompleteOnlyThroughPoll) {
    // More than the default maxConcurrent of 16, so 8 transfers have to wait for a free place;
    // InFlight must count those as well.
    constexpr int Count = 24;
    std::vector<std::shared_ptr<Transfer>> transfers;
    int callbacks = 0;
    for (int i = 0; i < Count; ++i) {
        transfers.push_back(transport.Send(Request::Get(server.Url("/item/" + std::to_string(i)))));
        transfers.back()->OnComplete([&callbacks](const Response&) { ++callbacks; });
    }
    for (const auto& t : transfers) EXPECT_FALSE(t->IsDone());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(transport.InFlight(), static_cast<std::size_t>(Count));

    ASSERT_TRUE(PollUntil(transport, [&] { return callbacks == Count; }));
    for (int i = 0; i < Count; ++i) {
        EXPECT_EQ(transfers[i]->Result().status, 200) << transfers[i]->Result().error;
        // Each answer carries its own index, so answers handed to the wrong transfer would be
        // noticed.
        EXPECT_EQ(transfers[i]->Result().body, "item " + std::to_string(i));
    }
    EXPECT_EQ(transport.InFlight(), 0u);
}

// A Poll with a short wait lets frames on virtual time keep up with loopback I/O: one such
// Poll covers a whole round trip.
TEST_F(CurlTransportTest, OnePollWithAWaitCoversALoopbackRoundTrip) {
    EXPECT_EQ(transport.Poll(50), 0);  // nothing in flight: returns at once
    auto transfer = transport.Send(Request::Get(server.Url("/item/7")));
    // 2000 ms is only the upper bound, as Poll returns once a transfer has finished.
    EXPECT_EQ(transport.Poll(2000), 1);
    EXPECT_EQ(transfer->Result().body, "item 7");
}

// The headless player waits between frames instead: one Wait covers a whole round trip but
// completes nothing; the next Poll, which waits on nothing, completes what finished, unless
// it was aborted meanwhile.
TEST_F(CurlTransportTest, WhatFinishesDuringAWaitIsCompletedByTheNextPollUnlessAborted) {
    int called = 0;
    auto transfer = transport.Send(Request::Get(server.Url("/item/7")));
    transfer->OnComplete([&](const Response&) { ++called; });
    transport.Wait(2000);
    EXPECT_FALSE(transfer->IsDone());
    EXPECT_EQ(called, 0);
    // Finished on the wire but not yet completed still counts as in flight.
    EXPECT_EQ(transport.InFlight(), 1u);
    EXPECT_EQ(transport.Poll(0), 1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(transfer->Result().body, "item 7");

    auto aborted = transport.Send(Request::Get(server.Url("/item/8")));
    aborted->OnComplete([&](const Response&) { ++called; });
    transport.Wait(2000);
    // The transfer is not marked done yet, so Abort still takes effect: MarkDone refuses an
    // aborted transfer and the held answer is dropped.
    aborted->Abort();
    EXPECT_EQ(transport.InFlight(), 0u);
    EXPECT_EQ(transport.Poll(0), 0);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(aborted->IsDone());
}

TEST_F(CurlTransportTest, AnAbortedTransferNeverCompletes) {
    bool called = false;
    // Aborted once the server has it.
    auto hanging = transport.Send(Request::Get(server.Url("/hang")));
    hanging->OnComplete([&](const Response&) { called = true; });
    ASSERT_TRUE(PollUntil(transport, [&] { return server.HangsArrived() == 1; }));
    hanging->Abort();
    // Lets the server answer the aborted request, so that there is a late answer which could
    // wrongly complete it.
    server.Release();
    // Aborted before any Poll: never even sent.
    auto unsent = transport.Send(Request::Get(server.Url("/status/200")));
    unsent->OnComplete([&](const Response&) { called = true; });
    unsent->Abort();
    // Aborted transfers stop counting at once, before any Poll has let go of them.
    EXPECT_EQ(transport.InFlight(), 0u);

    // A later transfer on the same transport is the sync point: by its end the server has
    // answered the released one too.
    ASSERT_TRUE(PollUntil(transport, [&] { return server.HangsFinished() == 1; }));
    EXPECT_EQ(Fetch(transport, Request::Get(server.Url("/item/1"))).body, "item 1");
    // Extra polls give a late completion the chance to run its callback before the checks below.
    for (int i = 0; i < 5; ++i) transport.Poll(1);
    EXPECT_FALSE(called);
    EXPECT_FALSE(hanging->IsDone());
    EXPECT_FALSE(unsent->IsDone());
    EXPECT_TRUE(hanging->IsAborted());
    for (const auto& seen : server.Seen()) EXPECT_NE(seen.target, "/status/200");
}

TEST_F(CurlTransportTest, DestroyingTheTransportAbortsWhatIsInFlight) {
    auto local = std::make_unique<CurlTransport>();
    auto transfer = local->Send(Request::Get(server.Url("/hang")));
    // Waits until the server holds the request, so the transport is destroyed with a transfer
    // truly under way.
    ASSERT_TRUE(PollUntil(*local, [&] { return server.HangsArrived() == 1; }));
    local.reset();
    // The test's own shared pointer keeps the transfer alive after its transport. It will never be
    // done, so code waiting on IsDone alone would wait forever and has to look at IsAborted too.
    EXPECT_TRUE(transfer->IsAborted());
    EXPECT_FALSE(transfer->IsDone());
}

}  // namespace
}  // namespace Engine::Http
