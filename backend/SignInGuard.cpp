/*
 * Keeps the failure counts of accounts and addresses in one map, under one mutex. Admit takes the
 * later of the account's and the address's next turns, then either refuses or reserves a further
 * turn on both and marks the attempt pending. Each admission that is not refused needs one Report
 * or Cancel to end that mark. The private helpers take no lock: their caller holds it.
 */
#include "backend/SignInGuard.h"

#include <algorithm>

namespace Quendle::Backend {

namespace {
std::string AccountKey(std::string_view login) { return "u:" + std::string(login); }
std::string AddressKey(std::string_view address) { return "a:" + std::string(address); }
}  // namespace

// With 5 free and a first wait of 1 s, failure 5 gives 1 s, failure 6 gives 2 s, and failure 10
// would give 32 s but is cut to a longest of 30 s.
SignInGuard::Duration SignInGuard::WaitAfter(int failures, int free, Duration longest) const {
    if (failures < free) return Duration{0};
    // The cap keeps the shift and the product within 64 bits however many failures there are.
    int doublings = std::min(failures - free, 30);
    auto wait = policy_.firstWait * (std::int64_t{1} << doublings);
    return std::min(wait, longest);
}

SignInGuard::Count* SignInGuard::Find(const std::string& key, Time now) {
    auto it = counts_.find(key);
    if (it == counts_.end()) return nullptr;
    // A count whose reserved turn is still ahead stays, however old its last failure.
    if (it->second.pending == 0 && now - it->second.lastFailure > policy_.forgetAfter && now >= it->second.nextTurn) {
        counts_.erase(it);
        return nullptr;
    }
    return &it->second;
}

SignInGuard::Count& SignInGuard::Get(const std::string& key, Time now) {
    if (auto* count = Find(key, now)) return *count;
    return counts_[key];
}

// Called before Get so that the counts stay few: forgotten ones go first, then those whose last
// failure is oldest.
void SignInGuard::MakeRoom(Time now) {
    if (counts_.size() + 2 <= policy_.keptKeys) return;
    std::erase_if(counts_, [&](const auto& entry) {
        return entry.second.pending == 0 && now - entry.second.lastFailure > policy_.forgetAfter;
    });
    while (!counts_.empty() && counts_.size() + 2 > policy_.keptKeys) {
        auto oldest = std::min_element(counts_.begin(), counts_.end(), [](const auto& a, const auto& b) {
            return a.second.lastFailure < b.second.lastFailure;
        });
        counts_.erase(oldest);
    }
}

void SignInGuard::Reserve(Count* count, int free, Duration longest, Time turn) {
    if (!count) return;
    // As if this attempt and every one still being checked were to fail.
    auto wait = WaitAfter(count->failures + count->pending + 1, free, longest);
    // With the default policy, 5 failures and a turn due in 1 s, attempts sent side by side wait 1
    // s, 3 s and 7 s; the next would wait 15 s, over the 10 s hold, and is refused.
    if (wait.count() > 0) count->nextTurn = std::max(count->nextTurn, turn + wait);
}

SignInGuard::Admission SignInGuard::Admit(std::string_view login, std::string_view address, Time now) {
    std::lock_guard lock(mutex_);
    MakeRoom(now);
    auto* account = &Get(AccountKey(login), now);
    auto* from = &Get(AddressKey(address), now);
    Time turn = std::max({now, account->nextTurn, from->nextTurn});
    auto wait = std::chrono::duration_cast<Duration>(turn - now);
    // Returns before anything is reserved or pending, so a refusal delays nobody and must be
    // neither reported nor cancelled.
    if (wait > policy_.longestHold) return {true, wait};
    Reserve(account, policy_.freeAccountFailures, policy_.longestWait, turn);
    Reserve(from, policy_.freeAddressFailures, policy_.longestAddressWait, turn);
    ++account->pending;
    ++from->pending;
    return {false, wait};
}

void SignInGuard::Cancel(std::string_view login, std::string_view address) {
    std::lock_guard lock(mutex_);
    EndPending(AccountKey(login));
    EndPending(AddressKey(address));
}

void SignInGuard::EndPending(const std::string& key) {
    // The count may be gone already, cleared by a success or dropped by MakeRoom.
    if (auto it = counts_.find(key); it != counts_.end() && it->second.pending > 0) --it->second.pending;
}

void SignInGuard::Report(std::string_view login, std::string_view address, bool success, Time now) {
    std::lock_guard lock(mutex_);
    auto accountKey = AccountKey(login);
    auto addressKey = AddressKey(address);
    EndPending(accountKey);
    EndPending(addressKey);
    if (success) {
        // The address keeps its failures: one known password must not buy more guesses elsewhere.
        counts_.erase(accountKey);
        if (auto it = counts_.find(addressKey); it != counts_.end() && it->second.failures == 0 && it->second.pending == 0)
            counts_.erase(it);
        return;
    }
    MakeRoom(now);
    auto fail = [&](const std::string& key, int free, Duration longest) {
        auto& count = Get(key, now);
        ++count.failures;
        count.lastFailure = now;
        // The later time wins, so a turn Admit has already reserved is not brought closer.
        count.nextTurn = std::max(count.nextTurn, now + WaitAfter(count.failures, free, longest));
    };
    fail(accountKey, policy_.freeAccountFailures, policy_.longestWait);
    fail(addressKey, policy_.freeAddressFailures, policy_.longestAddressWait);
}

}  // namespace Quendle::Backend
