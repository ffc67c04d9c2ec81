/*
 * Keeps one shared pointer to a transport in a single slot and forwards the free functions to it.
 * Sending fills an empty slot with a new CurlTransport, while polling and waiting leave it empty
 * and do nothing.
 */
#include "engine/net/Http.h"

#include <utility>

#include "engine/net/CurlTransport.h"

namespace Engine::Http {

namespace {
std::shared_ptr<Transport>& Installed() {
    static std::shared_ptr<Transport> transport;
    return transport;
}
}  // namespace

Transport& Default() {
    auto& transport = Installed();
    if (!transport) transport = std::make_shared<CurlTransport>();
    return *transport;
}

void SetDefault(std::shared_ptr<Transport> transport) { Installed() = std::move(transport); }

void ResetDefault() { Installed().reset(); }

bool HasDefault() { return Installed() != nullptr; }

std::shared_ptr<Transfer> Send(Request request) { return Default().Send(std::move(request)); }

int Poll(int maxWaitMs) {
    // A copy, so a callback that swaps the transport cannot destroy the one being polled.
    std::shared_ptr<Transport> transport = Installed();
    return transport ? transport->Poll(maxWaitMs) : 0;
}

void Wait(int maxWaitMs) {
    std::shared_ptr<Transport> transport = Installed();
    if (transport) transport->Wait(maxWaitMs);
}

// The move empties the slot before the body refills it. Nested scopes must end in reverse order,
// or an older transport is put back.
ScopedDefault::ScopedDefault(std::shared_ptr<Transport> transport) : previous_(std::move(Installed())) {
    Installed() = std::move(transport);
}

ScopedDefault::~ScopedDefault() { Installed() = std::move(previous_); }

}  // namespace Engine::Http
