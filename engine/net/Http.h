// The process-wide transport. The program installs a CurlTransport at start-up (one is made
// on first use otherwise); tests install a FakeTransport and reset afterwards. The frame
// loop calls Poll once per frame, in the phase of asset and HTTP completions, without waiting;
// a loop on virtual time calls Wait between frames, so that it keeps up with loopback I/O.
#pragma once
#include <memory>

#include "engine/net/Transport.h"

namespace Engine::Http {

// The installed transport; a CurlTransport with default settings when none is installed.
Transport& Default();
void SetDefault(std::shared_ptr<Transport> transport);
// Drops the installed transport (its unfinished transfers never complete).
void ResetDefault();
bool HasDefault();

// Default().Send(request).
std::shared_ptr<Transfer> Send(Request request);
// Polls the installed transport; does nothing (returns 0) when none is installed.
int Poll(int maxWaitMs);
// Lets the installed transport wait for I/O between frames (Transport::Wait).
void Wait(int maxWaitMs);

// Installs a transport for the lifetime of a scope and puts the previous one back after.
class ScopedDefault {
public:
    explicit ScopedDefault(std::shared_ptr<Transport> transport);
    ~ScopedDefault();
    ScopedDefault(const ScopedDefault&) = delete;
    ScopedDefault& operator=(const ScopedDefault&) = delete;

private:
    std::shared_ptr<Transport> previous_;
};

}  // namespace Engine::Http
