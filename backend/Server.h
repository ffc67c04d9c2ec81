// The learner protocol over HTTP, served on a loopback address from a Store:
//   POST login, GET logout, GET/POST score, GET/POST gameScore, GET/POST sticker,
//   GET healthcheck, all under /api/learner/; and, when a folder is given, the level films it
//   holds as GET /films/NAME.mp4 (NAME letters, digits and "_" only: nothing else is read).
// Scripted faults come from a FaultScript and every request is noted in a RequestLog.
#pragma once
#include "backend/SignInGuard.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Quendle::Backend {

class Store;
class FaultScript;
class RequestLog;

// 127.0.0.0/8 in dotted form, "::1" and "localhost".
bool IsLoopbackHost(std::string_view host);

// What any one client, or all of them together, can take of the server. Connections are
// served from one event loop, so a slow or idle one holds no thread; the work of a complete
// request goes to a small pool of workers, and password checks to a smaller one of their own.
struct ServerLimits {
    std::size_t bodyBytes = 8 * 1024 * 1024;           // one request's body, as it arrives
    std::size_t bodyBytesInFlight = 64 * 1024 * 1024;  // all bodies being read or handled at once
    std::size_t headerBytes = 32 * 1024;               // request line and headers
    // From connecting until the whole request has arrived; a connection still sending then
    // is cut, however steadily it trickles.
    std::chrono::milliseconds requestDeadline{10'000};
    unsigned idleSeconds = 10;  // a connection on which nothing moves for this long is closed
    unsigned connections = 1024;
    int workers = 8;
    std::size_t queuedRequests = 1024;  // more waiting for a worker are answered 503
    // Each check of a password takes libsodium's interactive Argon2id memory (64 MiB).
    int signInWorkers = 2;
    std::size_t queuedSignIns = 64;
    SignInGuard::Policy signIns;
};

// The listening socket's backlog: a replayed offline queue opens many connections at once.
inline constexpr int ListenBacklog = 1024;

class Server {
public:
    // One line per answered request ("GET /api/learner/score 200"); never bodies or headers.
    using AccessLog = std::function<void(std::string_view line)>;

    // `received` may be null: the program keeps no requests in memory.
    Server(Store& store, FaultScript& faults, RequestLog* received, AccessLog log = {}, ServerLimits limits = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds to a loopback address; port 0 picks a free port. Returns the port, or -1 when
    // the host is not a loopback address or the port cannot be bound.
    int Bind(const std::string& host, int port);
    // The folder of the films served under /films/ (before Listen); none: every film is a 404.
    void ServeFilms(std::string folder);
    // Serves until Stop. False when nothing is bound or Stop came first.
    bool Listen();
    // From another thread: returns once Listen serves (or has returned).
    void WaitUntilListening();
    // From any thread: answers held by a hang are let go, then Listen returns.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quendle::Backend
