/*
 * Builds scripted faults from code or from a text spec, and keeps them in a FaultScript that hands
 * them out to matching requests. One mutex guards the list and the two counters behind hanging
 * requests: how many are held now, and how many releases there have been.
 */
#include "backend/Fault.h"

#include "backend/Protocol.h"

namespace Quendle::Backend {

namespace {
Fault Make(std::string path, FaultKind kind, int status, int count) {
    Fault f;
    f.path = EndpointPath(path);
    f.kind = kind;
    f.status = status;
    f.count = count;
    return f;
}
}  // namespace

Fault Fault::Code(std::string path, int status, int count) { return Make(std::move(path), FaultKind::Status, status, count); }
Fault Fault::Garbage(std::string path, int count) { return Make(std::move(path), FaultKind::Garbage, 200, count); }
Fault Fault::Error(std::string path, int count) { return Make(std::move(path), FaultKind::Error, 200, count); }
Fault Fault::Hang(std::string path, int count) { return Make(std::move(path), FaultKind::Hang, 504, count); }

// For "POST:score=504x2" the method is POST, the path comes from "score", the count is 2 and "504"
// is left as the status. Without a method part the fault matches either method.
std::optional<Fault> ParseFault(std::string_view spec) {
    Fault fault;
    auto equals = spec.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    auto target = spec.substr(0, equals);
    auto what = spec.substr(equals + 1);
    if (auto colon = target.find(':'); colon != std::string_view::npos) {
        fault.method = std::string(target.substr(0, colon));
        target = target.substr(colon + 1);
        if (fault.method != "GET" && fault.method != "POST") return std::nullopt;
    }
    if (target.empty()) return std::nullopt;
    fault.path = EndpointPath(target);
    if (auto x = what.rfind('x'); x != std::string_view::npos && x + 1 < what.size()) {
        auto count = ParseWhole(what.substr(x + 1));
        if (!count || *count < 1 || *count > 1000000) return std::nullopt;
        fault.count = static_cast<int>(*count);
        what = what.substr(0, x);
    }
    if (what == "garbage") {
        fault.kind = FaultKind::Garbage;
        fault.status = 200;
    } else if (what == "error") {
        fault.kind = FaultKind::Error;
        fault.status = 200;
    } else if (what == "hang") {
        fault.kind = FaultKind::Hang;
        fault.status = 504;
    } else {
        auto code = ParseWhole(what);
        if (!code || *code < 100 || *code > 599 || what.front() == '-') return std::nullopt;
        fault.kind = FaultKind::Status;
        fault.status = static_cast<int>(*code);
    }
    return fault;
}

void FaultScript::Add(Fault fault) {
    fault.path = EndpointPath(fault.path);
    // Take never counts down a zero, so a stored fault with count 0 would apply forever.
    if (fault.count == 0) return;
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

void FaultScript::Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// The earliest added match wins. With a count of 2, the first call leaves 1, the second removes
// the fault, and a third falls through to later entries. The path must already be in EndpointPath
// form.
std::optional<Fault> FaultScript::Take(std::string_view method, std::string_view path) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->path != path || (!it->method.empty() && it->method != method)) continue;
        Fault taken = *it;
        if (it->count > 0 && --it->count == 0) faults_.erase(it);
        return taken;
    }
    return std::nullopt;
}

bool FaultScript::WaitWhileHung(std::chrono::milliseconds limit, const std::atomic<bool>& abandon) {
    std::unique_lock lock(mutex_);
    // Remembering the release number means that only a release made after this point ends the
    // wait; earlier ones do not count.
    auto seen = releases_;
    ++held_;
    heldChanged_.notify_all();
    // The mutex is free during the wait, so other requests can still call Take. Setting abandon
    // wakes nobody by itself: it is noticed at the next wake-up, such as ReleaseHangs, or when the
    // limit ends. False means the limit ran out.
    bool released = released_.wait_for(lock, limit, [&] { return releases_ != seen || abandon.load(); });
    --held_;
    return released;
}

void FaultScript::WaitUntilHeld(int count) {
    std::unique_lock lock(mutex_);
    heldChanged_.wait(lock, [&] { return held_ >= count; });
}

// Frees the requests held now; a request that hangs later waits for the next release.
void FaultScript::ReleaseHangs() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    released_.notify_all();
}

}  // namespace Quendle::Backend
