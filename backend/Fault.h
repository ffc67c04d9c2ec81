// Scripted answers for tests: a path that answers a given code, an unreadable body,
// an error text, or no answer at all, for a number of requests or until cleared.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quendle::Backend {

enum class FaultKind {
    Status,   // the status code, with a short body of that code
    Garbage,  // 200 with a body that is not a JSON record
    Error,    // 200 with {"Error": ...}, a back-end's own failure report
    Hang,     // no answer until the hangs are released or the server stops; then 504
};

struct Fault {
    std::string path;    // "/api/learner/score"; a bare name ("score") means under /api/learner/
    std::string method;  // "GET" or "POST"; empty for every method
    FaultKind kind = FaultKind::Status;
    int status = 500;
    int count = -1;      // requests it answers; -1 = every request until cleared

    static Fault Code(std::string path, int status, int count = -1);
    static Fault Garbage(std::string path, int count = -1);
    static Fault Error(std::string path, int count = -1);
    static Fault Hang(std::string path, int count = -1);
};

// "[METHOD:]PATH=WHAT[xCOUNT]" with WHAT a status code (100..599), "garbage", "error" or
// "hang": "score=504x2", "POST:gameScore=500", "login=garbage". None when malformed.
std::optional<Fault> ParseFault(std::string_view spec);

// The faults in force, shared by the server's threads.
class FaultScript {
public:
    void Add(Fault fault);
    void Clear();
    // The first fault for this request, counting it as used; none when the request is served normally.
    std::optional<Fault> Take(std::string_view method, std::string_view path);

    // Blocks a hung answer until ReleaseHangs, until `abandon` is set (checked at every
    // release) or until the limit; true when released or abandoned.
    bool WaitWhileHung(std::chrono::milliseconds limit, const std::atomic<bool>& abandon);
    void ReleaseHangs();
    // Blocks until at least `count` answers are being held by hangs.
    void WaitUntilHeld(int count);

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable heldChanged_;
    std::uint64_t releases_ = 0;
    int held_ = 0;
    std::vector<Fault> faults_;
};

}  // namespace Quendle::Backend
