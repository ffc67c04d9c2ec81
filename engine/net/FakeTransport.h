// A scripted transport for unit tests: answers by URL (or URL prefix) with a status and body,
// an error text, or no answer, after a number of polls; records what was sent. Like the real
// transport it completes only inside Poll and refuses requests that break the request rules.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Transport.h"

namespace Engine::Http {

struct FakeReply {
    Response response;
    int delayPolls = 0;  // polls that pass before the one that completes (0: the next Poll)

    static FakeReply Answer(int status, std::string body = {});
    static FakeReply NoAnswer(std::string error = "Failed to connect: Connection refused");
    FakeReply After(int polls) const;
    FakeReply WithError(std::string error) const;
};

class FakeTransport final : public Transport {
public:
    // Replies to one exact URL, or to every URL that starts with the prefix, optionally only
    // for one method. Replies scripted for the same route are used in order; the last one
    // repeats. An exact URL beats a prefix, a longer prefix a shorter one, a route for the
    // method one for any method. Unscripted URLs get no answer.
    void Script(std::string url, FakeReply reply);
    void Script(Method method, std::string url, FakeReply reply);
    void ScriptPrefix(std::string prefix, FakeReply reply);
    void ScriptPrefix(Method method, std::string prefix, FakeReply reply);
    void ClearScript();

    // The requests that went out (those the request rules blocked are not among them).
    const std::vector<Request>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

    std::shared_ptr<Transfer> Send(Request request) override;
    int Poll(int maxWaitMs) override;
    std::size_t InFlight() const override;

private:
    struct Route {
        std::string pattern;
        bool prefix = false;
        std::optional<Method> method;
        std::vector<FakeReply> replies;
        std::size_t next = 0;
    };
    struct Pending {
        std::shared_ptr<Transfer> transfer;
        FakeReply reply;
    };

    void Add(std::optional<Method> method, std::string pattern, bool prefix, FakeReply reply);
    FakeReply Take(const Request& request);

    std::vector<Route> routes_;
    std::vector<Request> requests_;
    std::vector<Pending> pending_;
    bool polling_ = false;
};

}  // namespace Engine::Http
