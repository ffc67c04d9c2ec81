// The back-end under load on loopback: slow clients and ordinary ones at the same time. The
// health check must keep answering within a second and memory must stay bounded; the test
// runs for about two seconds and stops by itself.
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "backend/tests/BackendClient.h"
#include "backend/tests/Records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>

namespace Quendle::Backend {
namespace {

using namespace std::chrono_literals;
using Testing::BackendClient;
using Testing::Bearer;
using Testing::RawConnection;

#if defined(__SANITIZE_ADDRESS__)
constexpr long MemoryAllowanceMiB = 512;  // the sanitizer keeps freed memory aside for a while
#else
constexpr long MemoryAllowanceMiB = 128;
#endif

TEST(Load, SlowClientsBesideOrdinaryOnesLeaveTheHealthCheckQuickAndMemoryBounded) {
    constexpr int SlowClients = 64;
    constexpr int OrdinaryClients = 200;
    TestBackend backend;
    const int port = backend.Port();
    const std::string token = backend.TokenFor("ann");
    Testing::ResetPeakMemory();
    const long before = Testing::ResidentMiB();

    // The slow clients, all from one thread: half send their headers a line at a time, half
    // announce a whole body of 1 MiB and send it a little at a time.
    std::atomic<bool> done{false};
    std::latch slowStarted(1);
    std::thread slow([&] {
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (int i = 0; i < SlowClients; ++i) {
            auto c = std::make_unique<RawConnection>(port);
            if (i % 2 == 0)
                c->Send("GET /api/learner/healthcheck HTTP/1.1\r\n");
            else
                c->Send("POST /api/learner/gameScore HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nAuthorization: Bearer " + token +
                        "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 1048576\r\n\r\n");
            connections.push_back(std::move(c));
        }
        slowStarted.count_down();
        const std::string line = "X-Slow: 1\r\n", trickle(256, 'p');
        while (!done) {
            for (int i = 0; i < SlowClients; ++i) connections[i]->Send(i % 2 == 0 ? line : trickle);
            std::this_thread::sleep_for(50ms);
        }
    });
    slowStarted.wait();

    // The ordinary clients, all at once: uploads and downloads as a replayed queue sends them.
    std::latch go(OrdinaryClients + 1);
    std::atomic<int> answered{0};
    std::vector<std::thread> ordinary;
    for (int i = 0; i < OrdinaryClients; ++i) {
        ordinary.emplace_back([&, i] {
            BackendClient client(port);
            go.arrive_and_wait();
            Testing::Answer answer;
            if (i % 2 == 0) {
                auto details = Testing::WordBuilderRecord(1, 1 + i % 11, "a", "01/02/2026 10:00:" + std::to_string(10 + i % 50),
                                                          {"01/02/2026 10:01:00"});
                answer = client.Post("/api/learner/gameScore", {{"game", "game_wb"}, {"game_score", "1"}, {"details", details}},
                                     Bearer(token));
            } else {
                answer = client.Get("/api/learner/sticker", Bearer(token));
            }
            if (answer.status == 200) ++answered;
        });
    }
    go.arrive_and_wait();

    // The health check, timed, for a second and a half while all of that goes on.
    std::chrono::steady_clock::duration slowest{};
    int checks = 0, healthy = 0;
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 1500ms) {
        auto sent = std::chrono::steady_clock::now();
        if (BackendClient(port).Get("/api/learner/healthcheck").status == 200) ++healthy;
        slowest = std::max(slowest, std::chrono::steady_clock::now() - sent);
        ++checks;
    }
    for (auto& t : ordinary) t.join();
    done = true;
    slow.join();

    const long grown = Testing::PeakMiB() - before;
    RecordProperty("health_checks", checks);
    RecordProperty("slowest_health_check_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
    RecordProperty("peak_memory_growth_mib", static_cast<int>(grown));
    EXPECT_EQ(healthy, checks);
    EXPECT_LT(slowest, 1s);
    EXPECT_EQ(answered, OrdinaryClients);
    EXPECT_EQ(backend.Data().GameUploads(backend.Data().FindAccount("ann")->id).size(), size_t{OrdinaryClients / 2});
    EXPECT_LT(grown, MemoryAllowanceMiB);
}

}  // namespace
}  // namespace Quendle::Backend
