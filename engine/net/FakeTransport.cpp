/*
 * Answers requests from a script instead of a network. The script calls build up routes, Send
 * picks a reply at once and queues it, and Poll counts down its delay before Finish completes the
 * transfer. Since the reply is chosen in Send, later script changes do not touch transfers already
 * pending.
 */
#include "engine/net/FakeTransport.h"

#include <tuple>
#include <utility>

#include "engine/net/RequestPolicy.h"

namespace Engine::Http {

FakeReply FakeReply::Answer(int status, std::string body) {
    return FakeReply{Response::Answer(status, std::move(body)), 0};
}

FakeReply FakeReply::NoAnswer(std::string error) { return FakeReply{Response::NoAnswerWith(std::move(error)), 0}; }

// Works on a copy, so one base reply can serve several delays. After(2) lets two polls pass and
// completes in the third; negative counts become 0.
FakeReply FakeReply::After(int polls) const {
    FakeReply copy = *this;
    copy.delayPolls = polls < 0 ? 0 : polls;
    return copy;
}

FakeReply FakeReply::WithError(std::string error) const {
    FakeReply copy = *this;
    copy.response.error = std::move(error);
    return copy;
}

void FakeTransport::Script(std::string url, FakeReply reply) { Add(std::nullopt, std::move(url), false, std::move(reply)); }

void FakeTransport::Script(Method method, std::string url, FakeReply reply) {
    Add(method, std::move(url), false, std::move(reply));
}

void FakeTransport::ScriptPrefix(std::string prefix, FakeReply reply) {
    Add(std::nullopt, std::move(prefix), true, std::move(reply));
}

void FakeTransport::ScriptPrefix(Method method, std::string prefix, FakeReply reply) {
    Add(method, std::move(prefix), true, std::move(reply));
}

void FakeTransport::ClearScript() { routes_.clear(); }

void FakeTransport::Add(std::optional<Method> method, std::string pattern, bool prefix, FakeReply reply) {
    for (auto& route : routes_) {
        // Pattern, kind and method must all agree to extend a route; otherwise a separate route is
        // made and Take chooses between them.
        if (route.pattern == pattern && route.prefix == prefix && route.method == method) {
            route.replies.push_back(std::move(reply));
            return;
        }
    }
    routes_.push_back(Route{std::move(pattern), prefix, method, {std::move(reply)}, 0});
}

FakeReply FakeTransport::Take(const Request& request) {
    Route* best = nullptr;
    // Tuples compare from left to right, so an exact pattern of 20 characters, (1, 20, 0), beats a
    // prefix of 40 with a method, (0, 40, 1).
    auto rank = [](const Route& r) {
        // exact before prefix, then longer patterns, then a route for the method
        return std::make_tuple(r.prefix ? 0 : 1, r.pattern.size(), r.method ? 1 : 0);
    };
    for (auto& route : routes_) {
        if (route.method && *route.method != request.method) continue;
        // A URL shorter than the prefix compares unequal, and an empty prefix matches every URL.
        const bool matches = route.prefix ? request.url.compare(0, route.pattern.size(), route.pattern) == 0
                                          : request.url == route.pattern;
        if (!matches) continue;
        if (!best || rank(route) > rank(*best)) best = &route;
    }
    if (!best) return FakeReply::NoAnswer("No reply scripted for " + request.url);
    FakeReply reply = best->replies[best->next];
    // Stops at the last reply, so A and B scripted in turn give A, B, B. Add creates each route
    // with one reply, so the index is valid.
    if (best->next + 1 < best->replies.size()) ++best->next;
    return reply;
}

std::shared_ptr<Transfer> FakeTransport::Send(Request request) {
    auto transfer = NewTransfer();
    // A refused request is not recorded and uses up no scripted reply.
    if (std::string refusal = CheckRequest(request); !refusal.empty()) {
        pending_.push_back({transfer, FakeReply{Response::BlockedWith(std::move(refusal)), 0}});
        return transfer;
    }
    // Must come before the request is moved into requests_.
    FakeReply reply = Take(request);
    requests_.push_back(std::move(request));
    pending_.push_back({transfer, std::move(reply)});
    return transfer;
}

int FakeTransport::Poll(int) {
    if (polling_) return 0;
    polling_ = true;
    std::vector<Completion> batch;
    std::vector<Pending> waiting;
    for (auto& pending : pending_) {
        // An aborted transfer is dropped here without completing.
        if (pending.transfer->IsAborted()) continue;
        if (pending.reply.delayPolls > 0) {
            --pending.reply.delayPolls;
            waiting.push_back(std::move(pending));
        } else {
            batch.push_back({std::move(pending.transfer), std::move(pending.reply.response)});
        }
    }
    // Must happen before Finish: a callback's Send appends to pending_, and assigning afterwards
    // would lose it.
    pending_ = std::move(waiting);
    // Transfers sent by the callbacks below wait for the next Poll.
    const int completed = Finish(batch);
    polling_ = false;
    return completed;
}

std::size_t FakeTransport::InFlight() const {
    std::size_t count = 0;
    for (const auto& pending : pending_) count += pending.transfer->IsAborted() ? 0 : 1;
    return count;
}

}  // namespace Engine::Http
