#include "backend/SignInGuard.h"

#include <algorithm>

namespace Quendle::Backend {

namespace {
std::string AccountKey(std::string_view login) { return "u:" + std::string(login); }
std::string AddressKey(std::string_view address) { return "a:" + std::string(address); }
}  // namespace

SignInGuard::Duration SignInGuard::WaitAfter(int failures, int free, Duration longest) const {
    if (failures < free) return Duration{0};
    int doublings = std::min(failures - free, 30);
    auto wait = policy_.firstWait * (std::int64_t{1} << doublings);
    return std::min(wait, longest);
}

SignInGuard::Count* SignInGuard::Find(const std::string& key, Time now) {
    auto it = counts_.find(key);
    if (it == counts_.end()) return nullptr;
    if (now - it->second.lastFailure > policy_.forgetAfter && now >= it->second.nextTurn) {
        counts_.erase(it);
        return nullptr;
    }
    return &it->second;
}

SignInGuard::Count& SignInGuard::Get(const std::string& key, Time now) {
    if (auto* count = Find(key, now)) return *count;
    if (counts_.size() >= policy_.keptKeys) {
        // Forgotten counts go first; then the one whose last failure is oldest.
        std::erase_if(counts_, [&](const auto& entry) { return now - entry.second.lastFailure > policy_.forgetAfter; });
        if (counts_.size() >= policy_.keptKeys) {
            auto oldest = std::min_element(counts_.begin(), counts_.end(), [](const auto& a, const auto& b) {
                return a.second.lastFailure < b.second.lastFailure;
            });
            counts_.erase(oldest);
        }
    }
    return counts_[key];
}

void SignInGuard::Reserve(Count* count, int free, Duration longest, Time turn) {
    if (!count) return;
    auto wait = WaitAfter(count->failures, free, longest);
    if (wait.count() > 0) count->nextTurn = std::max(count->nextTurn, turn + wait);
}

SignInGuard::Admission SignInGuard::Admit(std::string_view login, std::string_view address, Time now) {
    std::lock_guard lock(mutex_);
    auto* account = Find(AccountKey(login), now);
    auto* from = Find(AddressKey(address), now);
    Time turn = now;
    if (account) turn = std::max(turn, account->nextTurn);
    if (from) turn = std::max(turn, from->nextTurn);
    auto wait = std::chrono::duration_cast<Duration>(turn - now);
    if (wait > policy_.longestHold) return {true, wait};
    Reserve(account, policy_.freeAccountFailures, policy_.longestWait, turn);
    Reserve(from, policy_.freeAddressFailures, policy_.longestAddressWait, turn);
    return {false, wait};
}

void SignInGuard::Report(std::string_view login, std::string_view address, bool success, Time now) {
    std::lock_guard lock(mutex_);
    auto accountKey = AccountKey(login);
    if (success) {
        // The address keeps its count: one known password must not buy more guesses elsewhere.
        counts_.erase(accountKey);
        return;
    }
    auto fail = [&](const std::string& key, int free, Duration longest) {
        auto& count = Get(key, now);
        ++count.failures;
        count.lastFailure = now;
        count.nextTurn = std::max(count.nextTurn, now + WaitAfter(count.failures, free, longest));
    };
    fail(accountKey, policy_.freeAccountFailures, policy_.longestWait);
    fail(AddressKey(address), policy_.freeAddressFailures, policy_.longestAddressWait);
}

}  // namespace Quendle::Backend
