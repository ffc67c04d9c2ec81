// What a client that does not play by the rules can do to the back-end: overlong and deeply
// nested fields, slow and idle connections, oversized, chunked and compressed bodies, password
// guessing, stale tokens, foreign Host headers and piles of ranges. Each of these once crashed
// it, stalled it, filled its memory or let it answer what it should not.
#include "backend/Fault.h"
#include "backend/Protocol.h"
#include "backend/RequestLog.h"
#include "backend/Server.h"
#include "backend/SignInGuard.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "backend/tests/BackendClient.h"
#include "backend/tests/Records.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace Quendle::Backend {
namespace {

using namespace std::chrono_literals;
using Testing::Bearer;
using Testing::BackendClient;
using Testing::BodyOf;
using Testing::RawConnection;
using Testing::StatusOf;
using Testing::WordBuilderRecord;

std::filesystem::path TemporaryFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "quendle-hostile-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    return pattern;
}

// A back-end with limits of the test's choosing, served on a free loopback port.
class LimitedServer {
public:
    explicit LimitedServer(ServerLimits limits, PasswordCost cost = PasswordCost::Minimal)
        : folder_(TemporaryFolder()), store_((folder_ / "backend.sqlite").string(), cost) {
        store_.SeedTestAccounts();
        server_ = std::make_unique<Server>(store_, faults_, &received_, Server::AccessLog{}, limits);
        port_ = server_->Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->Listen(); });
        server_->WaitUntilListening();
    }
    ~LimitedServer() {
        server_->Stop();
        thread_.join();
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    int Port() const { return port_; }
    Store& Data() { return store_; }
    std::string Token(const char* login) { return store_.IssueToken(store_.FindAccount(login)->id); }

private:
    std::filesystem::path folder_;
    Store store_;
    FaultScript faults_;
    RequestLog received_;
    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = 0;
};

std::string Head(const std::string& requestLine, int port, const std::string& more = "") {
    return requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + more + "\r\n";
}

std::string FormHead(const std::string& path, int port, const std::string& more) {
    return Head("POST " + path + " HTTP/1.1", port,
                "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n" + more);
}

std::string Chunked(const std::string& body, size_t chunk) {
    std::string out;
    for (size_t at = 0; at < body.size(); at += chunk) {
        auto part = body.substr(at, chunk);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

int HealthStatus(int port) { return BackendClient(port).Get("/api/learner/healthcheck").status; }

TEST(StickerNames, AreReadInOnePassWhateverTheirLength) {
    const std::string longSound(40'000, 'a');
    struct Case {
        std::string name;
        bool taken;
        int stage, level, number;
        const char* sound;
    };
    const Case cases[] = {
        {"stage1_level1_1", true, 1, 1, 1, ""},
        {"stage1_level11_9", true, 1, 11, 9, ""},
        {"stage4_level23_3", true, 4, 23, 3, ""},
        {"stage2_level1_sh_2", true, 2, 1, 2, "sh"},
        {"stage2_level4_a-e_1", true, 2, 4, 1, "a-e"},
        {"stage2_level12_oy_4", true, 2, 12, 4, "oy"},
        {"stage2_level13_irer_4", true, 2, 13, 4, "irer"},
        {"stage1_level12_1", false, 0, 0, 0, ""},    // beyond the stage
        {"stage1_level01_1", false, 0, 0, 0, ""},    // a leading zero
        {"stage1_level1_0", false, 0, 0, 0, ""},
        {"stage1_level1_10", false, 0, 0, 0, ""},
        {"stage1_level1_sh_1", false, 0, 0, 0, ""},  // a sound outside stage 2
        {"stage2_level1_1", false, 0, 0, 0, ""},     // stage 2 needs its sound
        {"stage2_level1_oo_1", false, 0, 0, 0, ""},  // a sound of another level
        {"stage2_level1__1", false, 0, 0, 0, ""},
        {"stage5_level1_1", false, 0, 0, 0, ""},
        {"stage1_level1_1 ", false, 0, 0, 0, ""},
        {"Stage1_level1_1", false, 0, 0, 0, ""},
        {"", false, 0, 0, 0, ""},
        {"stage2_level1_" + longSound + "_1", false, 0, 0, 0, ""},
        {"stage1_level1_" + std::string(40'000, '1'), false, 0, 0, 0, ""},
        {std::string(40'000, '_'), false, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        auto read = ParseStickerName(c.name);
        ASSERT_EQ(read.has_value(), c.taken);
        if (!read) continue;
        EXPECT_EQ(read->stage, c.stage);
        EXPECT_EQ(read->level, c.level);
        EXPECT_EQ(read->number, c.number);
        EXPECT_EQ(read->sound, c.sound);
    }

    TestBackend backend;
    BackendClient client(backend.Port());
    auto token = Bearer(backend.TokenFor("ann"));
    auto answer = client.Post("/api/learner/sticker", {{"sticker_name", "stage2_level1_" + longSound + "_1"}}, token);
    EXPECT_EQ(answer.status, 422);
    EXPECT_EQ(HealthStatus(backend.Port()), 200);
    EXPECT_TRUE(backend.Data().Stickers(backend.Data().FindAccount("ann")->id).empty());
}

TEST(DetailsRecords, NestingAndOverlongTextsAreRefusedBeforeAnythingIsStored) {
    std::string problem;
    const std::string deep = "{\"stage\":1,\"level\":1,\"attempt_datetime\":\"x\",\"words\":" +
                             std::string(100'000, '[') + std::string(100'000, ']') + "}";
    EXPECT_FALSE(ReadGameDetails(deep, problem));
    EXPECT_EQ(problem, "The details record is nested too deeply.");
    // Brackets inside texts are only text.
    EXPECT_TRUE(ReadGameDetails("{\"stage\":1,\"level\":1,\"attempt_datetime\":\"" + std::string(40, '[') + "\"}",
                                problem));
    EXPECT_FALSE(ReadGameDetails(WordBuilderRecord(1, 1, "a", std::string(1000, '1'), {}), problem));
    EXPECT_FALSE(ReadGameDetails(WordBuilderRecord(1, 1, std::string(1000, 'a'), "01/02/2026 10:00:00", {}), problem));

    TestBackend backend;
    BackendClient client(backend.Port());
    auto token = Bearer(backend.TokenFor("ann"));
    auto answer = client.Post("/api/learner/gameScore", {{"game", "game_wb"}, {"game_score", "1"}, {"details", deep}}, token);
    EXPECT_EQ(answer.status, 422);
    EXPECT_TRUE(backend.Data().GameUploads(backend.Data().FindAccount("ann")->id).empty());
    // Overlong sign-in fields are refused without a password check.
    EXPECT_EQ(client.Post("/api/learner/login", {{"username", std::string(40'000, 'a')}, {"password", "x"}}).status, 401);
    EXPECT_EQ(client.Post("/api/learner/login", {{"username", "ann"}, {"password", std::string(40'000, 'a')}}).status, 401);
}

TEST(SlowClients, ConnectionsStillSendingOrSilentAtTheDeadlineAreCut) {
    ServerLimits limits;
    limits.requestDeadline = 300ms;
    LimitedServer server(limits);
    RawConnection trickle(server.Port());
    RawConnection silent(server.Port());
    ASSERT_TRUE(trickle.Send("GET /api/learner/healthcheck HTTP/1.1\r\n"));
    auto start = std::chrono::steady_clock::now();
    // One header line every 50 ms: far inside any idle time-out, yet never a whole request.
    bool cut = false;
    while (!cut && std::chrono::steady_clock::now() - start < 3s) {
        cut = !trickle.Send("X-Slow: 1\r\n") || trickle.ClosedWithin(50ms);
        EXPECT_EQ(HealthStatus(server.Port()), 200);
    }
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(cut);
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 2s);
    EXPECT_TRUE(silent.ClosedWithin(1s));
}

TEST(BodyLimits, HoldForDeclaredChunkedAndCompressedBodies) {
    ServerLimits limits;
    limits.bodyBytes = 64 * 1024;
    LimitedServer server(limits);
    const int port = server.Port();
    const auto ann = server.Data().FindAccount("ann")->id;
    const std::string auth = "Authorization: Bearer " + server.Token("ann") + "\r\n";
    auto upload = [&](size_t detailsBytes) {
        std::string details = WordBuilderRecord(1, 1, "a", "01/02/2026 10:00:00", {});
        details.insert(details.size() - 1, ",\"pad\":\"" + std::string(detailsBytes, 'p') + "\"");
        return Testing::FormEncode({{"game", "game_wb"}, {"game_score", "1"}, {"details", details}});
    };
    struct Case {
        const char* what;
        std::string head;
        std::string body;
        int status;
    };
    const std::string big = upload(1024 * 1024);
    const std::string small = upload(1000);
    const Case cases[] = {
        {"declared too large", FormHead("/api/learner/gameScore", port, auth + "Content-Length: " + std::to_string(big.size()) + "\r\n"), "", 413},
        {"chunked too large", FormHead("/api/learner/gameScore", port, auth + "Transfer-Encoding: chunked\r\n"), Chunked(big, 4096), 413},
        {"chunked sign-in too large", FormHead("/api/learner/login", port, "Transfer-Encoding: chunked\r\n"),
         Chunked("username=ann&password=" + std::string(1024 * 1024, 'a'), 65536), 413},
        {"gzip", FormHead("/api/learner/gameScore", port, auth + "Content-Encoding: gzip\r\nContent-Length: 4\r\n"), "\x1f\x8b\x08\x00", 415},
        {"chunked within the limit", FormHead("/api/learner/gameScore", port, auth + "Transfer-Encoding: chunked\r\n"), Chunked(small, 100), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection raw(port);
        raw.Send(c.head);
        raw.Send(c.body);
        EXPECT_EQ(StatusOf(raw.ReadAll(5s)), c.status);
    }
    // Only the upload within the limit was stored.
    EXPECT_EQ(server.Data().GameUploads(ann).size(), 1u);
}

TEST(SignInGuardTest, WaitsGrowStepByStepToACeilingAndEndWithASuccess) {
    auto t = std::chrono::steady_clock::time_point{} + 1h;
    {
        SignInPolicy holdingLong;
        holdingLong.longestHold = 1h;
        SignInGuard guard(holdingLong);
        // Each guess is sent as soon as the one before has been answered, and waits this long.
        const std::chrono::milliseconds expected[] = {0ms, 0ms, 0ms, 0ms, 0ms, 1s, 2s, 4s, 8s, 16s, 30s, 30s};
        for (auto wait : expected) {
            auto admission = guard.Admit("ben", "127.0.0.1", t);
            EXPECT_FALSE(admission.refused);
            EXPECT_EQ(admission.wait, wait);
            t += admission.wait;
            guard.Report("ben", "127.0.0.1", false, t);
        }
    }
    SignInGuard guard;
    // Hundreds of wrong guesses later the right password still gets in, after one wait.
    for (int i = 0; i < 300; ++i) {
        if (!guard.Admit("ben", "127.0.0.2", t).refused) guard.Report("ben", "127.0.0.2", false, t);
        t += 1s;
    }
    // The learner tries once a second: refused while the turn is too far off to be held for,
    // then held for at most the hold.
    const auto lastGuess = t;
    SignInGuard::Admission admission;
    int refusals = 0;
    while ((admission = guard.Admit("ben", "127.0.0.3", t)).refused) {
        ++refusals;
        t += 1s;
    }
    EXPECT_GT(refusals, 0);
    EXPECT_LE(admission.wait, 10s);
    t += admission.wait;
    EXPECT_LE(t - lastGuess, 45s);
    guard.Report("ben", "127.0.0.3", true, t);
    EXPECT_EQ(guard.Admit("ben", "127.0.0.3", t).wait, 0ms);
    // Other accounts were never slowed by ben's guesses from other addresses.
    EXPECT_EQ(guard.Admit("ann", "127.0.0.4", t).wait, 0ms);
}

TEST(SignInGuardTest, GuessesSentSideBySideAreSpacedOutAndAQuietWhileForgets) {
    SignInGuard guard;
    auto t = std::chrono::steady_clock::time_point{} + 1h;
    for (int i = 0; i < 6; ++i) guard.Report("ben", "127.0.0.1", false, t);
    std::chrono::milliseconds last{0};
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        auto admission = guard.Admit("ben", "127.0.0.1", t);
        if (admission.refused) {
            ++refused;
            continue;
        }
        EXPECT_GT(admission.wait, last);
        last = admission.wait;
    }
    EXPECT_GT(refused, 10);
    // So are guesses that all arrive before any has been checked: past the free ones, each
    // counts as a failure for the turn of the next.
    int heldOrRefused = 0;
    for (int i = 0; i < 20; ++i) {
        auto admission = guard.Admit("tess", "127.0.0.5", t);
        if (admission.refused || admission.wait > 0ms) ++heldOrRefused;
    }
    EXPECT_EQ(heldOrRefused, 15);
    // Guesses at many accounts from one address slow that address down, by at most a few seconds.
    for (int i = 0; i < 60; ++i) guard.Report("name" + std::to_string(i), "127.0.0.9", false, t);
    auto fromThere = guard.Admit("ann", "127.0.0.9", t);
    EXPECT_FALSE(fromThere.refused);
    EXPECT_GT(fromThere.wait, 0ms);
    EXPECT_LE(fromThere.wait, 5s);
    t += 16min;
    EXPECT_EQ(guard.Admit("ben", "127.0.0.1", t).wait, 0ms);
    EXPECT_EQ(guard.Admit("tess", "127.0.0.9", t).wait, 0ms);
}

TEST(SignInGuardTest, GuessesOverHttpAreRefusedWithoutACheckWhileTheirAccountWaits) {
    ServerLimits limits;
    limits.signIns.freeAccountFailures = 2;
    limits.signIns.firstWait = 10min;
    LimitedServer server(limits);
    BackendClient client(server.Port());
    EXPECT_EQ(client.Post("/api/learner/login", {{"username", "ben"}, {"password", "guess-1"}}).status, 401);
    EXPECT_EQ(client.Post("/api/learner/login", {{"username", "ben"}, {"password", "guess-2"}}).status, 401);
    auto refused = client.Post("/api/learner/login", {{"username", "ben"}, {"password", "guess-3"}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body.find("Invalid credentials"), std::string::npos);
    EXPECT_FALSE(client.SignIn("ann", "ann-pass-1").empty());
}

TEST(PasswordChecks, RunTwoAtATimeHoweverManyArriveTogether) {
    LimitedServer server(ServerLimits{}, PasswordCost::Interactive);  // 64 MiB a check
    Testing::ResetPeakMemory();
    const long before = Testing::ResidentMiB();
    std::vector<std::thread> guesses;
    std::atomic<int> refusals{0};
    for (int i = 0; i < 12; ++i) {
        guesses.emplace_back([&, i] {
            auto status = BackendClient(server.Port())
                              .Post("/api/learner/login", {{"username", "guess" + std::to_string(i)}, {"password", "x"}})
                              .status;
            if (status == 401) ++refusals;
        });
    }
    for (auto& g : guesses) g.join();
    EXPECT_EQ(refusals, 12);
    // Twelve checks side by side would take 768 MiB; two at a time take 128.
    EXPECT_LT(Testing::PeakMiB() - before, 3 * 64);
}

TEST(Tokens, ExpireAfterTheirLifetimeAndASignInGivesAFreshOne) {
    TestBackend backend;
    std::atomic<int> hoursLater{0};
    backend.Data().SetClock([&] { return std::chrono::system_clock::now() + std::chrono::hours(hoursLater.load()); });
    BackendClient client(backend.Port());
    auto token = Bearer(client.SignIn("ann", "ann-pass-1"));
    EXPECT_EQ(client.Get("/api/learner/sticker", token).status, 200);
    hoursLater = 23;
    EXPECT_EQ(client.Get("/api/learner/sticker", token).status, 200);
    hoursLater = 25;
    auto stale = client.Get("/api/learner/sticker", token);
    EXPECT_EQ(stale.status, 401);
    EXPECT_EQ(stale.body, R"({"message":"Unauthenticated."})");
    auto fresh = Bearer(client.SignIn("ann", "ann-pass-1"));
    EXPECT_EQ(client.Get("/api/learner/sticker", fresh).status, 200);
    // The stale token is gone from the database, not merely refused.
    EXPECT_EQ(backend.Data().TokenCount(backend.Data().FindAccount("ann")->id), 1);
}

TEST(HostHeader, MustNameThisServer) {
    TestBackend backend;
    const auto port = std::to_string(backend.Port());
    struct Case {
        const char* host;  // nullptr: no Host header
        int status;
    };
    const std::string ours = "127.0.0.1:" + port, named = "localhost:" + port, shouty = "LocalHost:" + port;
    const std::string otherPort = "127.0.0.1:1", rebound = "rebind.example:" + port, v6 = "[::1]:" + port;
    const std::string dotted = "localhost.:" + port, otherLoopback = "127.0.0.2:" + port;
    const Case cases[] = {
        {ours.c_str(), 200},     {"127.0.0.1", 200},         {named.c_str(), 200},    {shouty.c_str(), 200},
        {otherPort.c_str(), 421}, {rebound.c_str(), 421},    {"rebind.example", 421}, {v6.c_str(), 421},
        {dotted.c_str(), 421},   {otherLoopback.c_str(), 421}, {"", 421},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        RawConnection raw(backend.Port());
        raw.Send(std::string("GET /api/learner/healthcheck HTTP/1.1\r\nHost: ") + c.host + "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(StatusOf(raw.ReadAll(5s)), c.status);
    }
    RawConnection none(backend.Port());
    none.Send("GET /api/learner/healthcheck HTTP/1.0\r\n\r\n");
    EXPECT_EQ(StatusOf(none.ReadAll(5s)), 421);
}

TEST(DatabaseFile, IsCreatedReadableByItsOwnerOnly) {
    auto folder = TemporaryFolder();
    auto old = ::umask(022);
    {
        TestBackend backend((folder / "backend.sqlite").string());
        BackendClient client(backend.Port());
        ASSERT_FALSE(client.SignIn("ann", "ann-pass-1").empty());
        for (const char* name : {"backend.sqlite", "backend.sqlite-wal", "backend.sqlite-shm"}) {
            struct stat info {};
            if (::stat((folder / name).c_str(), &info) != 0) continue;
            SCOPED_TRACE(name);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
    ::umask(old);
    std::filesystem::remove_all(folder);
}

TEST(Listening, TheBacklogHoldsABurstOfConnectionsBeforeTheyAreTaken) {
    auto folder = TemporaryFolder();
    {
        Store store((folder / "backend.sqlite").string(), PasswordCost::Minimal);
        FaultScript faults;
        Server server(store, faults, nullptr);
        int port = server.Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        // Nothing accepts yet: every connection waits in the backlog, or is dropped when it is full.
        std::vector<int> sockets;
        for (int i = 0; i < 64; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            sockets.push_back(fd);
        }
        int established = 0;
        for (int fd : sockets) {
            pollfd p{fd, POLLOUT, 0};
            int error = -1;
            socklen_t length = sizeof error;
            if (::poll(&p, 1, 300) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                ++established;
            ::close(fd);
        }
        EXPECT_EQ(established, 64);
    }
    std::filesystem::remove_all(folder);
}

TEST(Ranges, ARangeHeaderLeavesTheAnswerWhole) {
    TestBackend backend;
    const auto token = backend.TokenFor("ann");
    BackendClient(backend.Port()).Post("/api/learner/sticker", {{"sticker_name", "stage1_level1_1"}}, Bearer(token));
    auto get = [&](const std::string& more) {
        RawConnection raw(backend.Port());
        raw.Send(Head("GET /api/learner/sticker HTTP/1.1", backend.Port(),
                      "Authorization: Bearer " + token + "\r\nConnection: close\r\n" + more));
        return raw.ReadAll(5s);
    };
    std::string ranges = "Range: bytes=0-1";
    for (int i = 1; i < 2000; ++i) ranges += ",0-1";
    auto plain = get("");
    auto ranged = get(ranges + "\r\n");
    EXPECT_EQ(StatusOf(ranged), 200);
    EXPECT_EQ(BodyOf(ranged), BodyOf(plain));
    EXPECT_LT(ranged.size(), 2 * plain.size());
}

}  // namespace
}  // namespace Quendle::Backend
