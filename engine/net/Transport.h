// The interface every HTTP back-end offers: start transfers, and advance and complete them
// from the frame loop. Send never completes anything; completions (and their callbacks)
// happen only inside Poll.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/net/Request.h"
#include "engine/net/Response.h"
#include "engine/net/Transfer.h"

namespace Engine::Http {

class Transport {
public:
    virtual ~Transport() = default;

    // Starts a transfer. A request that breaks the URL or header rules still gets a transfer;
    // it completes as Outcome::Blocked at the next Poll, without any network traffic.
    virtual std::shared_ptr<Transfer> Send(Request request) = 0;

    // Advances every transfer and completes the finished ones, running their callbacks.
    // While transfers are in flight and none has finished yet, it may wait up to maxWaitMs of
    // real time for I/O, returning as soon as one finishes. Returns how many transfers it
    // completed. A Poll from inside a completion callback does nothing and returns 0.
    virtual int Poll(int maxWaitMs) = 0;
    // Advances every transfer between frames, completing none: while transfers are in flight
    // and none has finished yet, it may wait up to maxWaitMs of real time for I/O, returning as
    // soon as one finishes. What finished is completed (its callback run) at the next Poll, so
    // a loop on virtual time can wait for loopback I/O without a frame waiting on it. Does
    // nothing unless the transport does I/O of its own.
    virtual void Wait(int maxWaitMs) { (void)maxWaitMs; }

    // Transfers sent and neither completed nor aborted.
    virtual std::size_t InFlight() const = 0;

protected:
    struct Completion {
        std::shared_ptr<Transfer> transfer;
        Response response;
    };

    static std::shared_ptr<Transfer> NewTransfer();

    // Marks every transfer of the batch done first, then runs their callbacks in order, so a
    // callback that aborts or throws cannot cost another transfer its result. A callback that
    // throws is logged as an error. Returns how many transfers were completed.
    static int Finish(std::vector<Completion>& batch);
};

}  // namespace Engine::Http
