// HTTP over libcurl's multi interface: many transfers in flight on the main thread, advanced
// only by Poll (no threads). TLS peer and host checks are always on, redirects are never
// followed, only http and https are spoken, and plain http goes only to loopback hosts.
// Nothing about a request (headers, form, body) is ever printed.
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Transport.h"

namespace Engine::Http {

// Time-outs are real time; a time-out is "no answer". 0 means no limit (libcurl's meaning);
// a negative value means the default.
struct CurlSettings {
    static constexpr int DefaultConnectTimeoutMs = 10'000;
    static constexpr int DefaultTotalTimeoutMs = 30'000;
    int connectTimeoutMs = DefaultConnectTimeoutMs;
    int totalTimeoutMs = DefaultTotalTimeoutMs;
    // PEM certificates to trust instead of the system store (a private test authority, say);
    // empty: the system store. Verification itself can never be turned off.
    std::string trustedCertificatesPem;
    // Transfers on the wire at once; later ones wait their turn, and a waiting transfer's
    // time-outs start only when it goes out. A burst (a replayed offline queue) then cannot
    // time out answers that arrive while the frame loop is busy with the first ones.
    int maxConcurrent = 16;
    // The largest answer body taken in; a larger answer fails (no answer, with an error text)
    // as soon as it is seen to be larger, so a runaway answer cannot grow the program's memory.
    std::size_t maxBodyBytes = 8u << 20;
};

class CurlTransport final : public Transport {
public:
    explicit CurlTransport(CurlSettings settings = {});
    ~CurlTransport() override;  // aborts whatever is still in flight
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // Applies to transfers sent from now on.
    void SetSettings(CurlSettings settings);
    const CurlSettings& Settings() const { return settings_; }

    std::shared_ptr<Transfer> Send(Request request) override;
    int Poll(int maxWaitMs) override;
    void Wait(int maxWaitMs) override;
    std::size_t InFlight() const override;

private:
    struct Active;
    void Drop(Active& active);
    void Harvest(std::vector<Completion>& batch);
    // Moves every transfer along, waiting for I/O within the budget until one has finished;
    // what finished is added to the batch.
    void Advance(std::vector<Completion>& batch, int maxWaitMs);

    CurlSettings settings_;
    void* multi_ = nullptr;                         // CURLM*
    bool multiTried_ = false;                       // the client was started (made on the first request)
    std::vector<std::unique_ptr<Active>> active_;   // handed to libcurl
    std::deque<std::unique_ptr<Active>> waiting_;   // ready, waiting for a free place
    std::vector<Completion> blocked_;               // refused in Send or finished in Wait, completed at the next Poll
    bool polling_ = false;
    void StartWaiting();
};

}  // namespace Engine::Http
