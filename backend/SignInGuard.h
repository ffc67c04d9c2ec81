// Slows password guessing down step by step. Failed sign-ins are counted per account and per
// client address; past a few free failures, each further attempt on that account or from that
// address has to wait its turn, the wait doubling with every failure up to a ceiling. A request
// is held for at most a short while for its turn; one that would wait longer is refused at once
// without its password being checked. A successful sign-in clears its account's count, and
// counts are forgotten after a quiet while, so the real learner is never kept out for long.
#pragma once
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Quendle::Backend {

// How many failures are free, and how the wait grows after them.
struct SignInPolicy {
    int freeAccountFailures = 5;
    // Every local client shares the loopback address: an address is slowed down later and less,
    // so that guesses at many accounts are spaced out without refusing the learners beside them.
    int freeAddressFailures = 50;
    std::chrono::milliseconds firstWait{1000};
    std::chrono::milliseconds longestWait{30'000};
    std::chrono::milliseconds longestAddressWait{5'000};
    std::chrono::milliseconds longestHold{10'000};  // the longest a request is held for its turn
    std::chrono::minutes forgetAfter{15};
    std::size_t keptKeys = 10'000;  // accounts and addresses tracked at most
};

class SignInGuard {
public:
    using Time = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::milliseconds;

    using Policy = SignInPolicy;

    struct Admission {
        bool refused = false;  // too many failures just now: answer without checking
        Duration wait{0};      // otherwise, when to check the password
    };

    explicit SignInGuard(Policy policy = {}) : policy_(policy) {}

    // Called as a sign-in arrives; the turn it is given is taken at once, and attempts still
    // being checked count as failures for the next turn, so that attempts sent side by side
    // are spaced out as much as ones sent one after another.
    Admission Admit(std::string_view login, std::string_view address, Time now);
    // Called with the result of a checked password.
    void Report(std::string_view login, std::string_view address, bool success, Time now);
    // Called instead of Report for an admitted sign-in whose password was never checked.
    void Cancel(std::string_view login, std::string_view address);

    // The wait after `failures` failures with `free` of them free, at most `longest`.
    Duration WaitAfter(int failures, int free, Duration longest) const;

private:
    struct Count {
        int failures = 0;
        int pending = 0;  // admitted and not yet reported: each may turn out a failure
        Time lastFailure{};
        Time nextTurn{};
    };
    Count* Find(const std::string& key, Time now);
    Count& Get(const std::string& key, Time now);
    void MakeRoom(Time now);
    void EndPending(const std::string& key);
    void Reserve(Count* count, int free, Duration longest, Time turn);

    Policy policy_;
    std::mutex mutex_;
    std::map<std::string, Count, std::less<>> counts_;
};

}  // namespace Quendle::Backend
