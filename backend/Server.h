// The learner protocol over HTTP, served on a loopback address from a Store:
//   POST login, GET logout, GET/POST score, GET/POST gameScore, GET/POST sticker,
//   GET healthcheck, all under /api/learner/; and, when a folder is given, the level films it
//   holds as GET /films/NAME.mp4 (NAME letters, digits and "_" only: nothing else is read).
// Scripted faults come from a FaultScript and every request is noted in a RequestLog.
#pragma once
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

class Server {
public:
    // One line per answered request ("GET /api/learner/score 200"); never bodies or headers.
    using AccessLog = std::function<void(std::string_view line)>;

    // `received` may be null: the program keeps no requests in memory.
    Server(Store& store, FaultScript& faults, RequestLog* received, AccessLog log = {});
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
