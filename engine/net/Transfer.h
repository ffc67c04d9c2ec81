// One request in flight. Its transport completes it, only ever inside Transport::Poll; a
// routine waits for IsDone(), or a callback set with OnComplete runs at completion.
// Main thread only.
#pragma once
#include <functional>
#include <memory>

#include "engine/net/Response.h"

namespace Engine::Http {

class Transport;

class Transfer {
    struct Key {
        explicit Key() = default;
    };

public:
    using Callback = std::function<void(const Response&)>;

    explicit Transfer(Key) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool IsDone() const { return done_; }
    // True once Abort() was called before completion; such a transfer is never done.
    bool IsAborted() const { return aborted_; }
    // The result; meaningful once IsDone().
    const Response& Result() const { return result_; }

    // Stops the transfer: it never completes and its callback never runs. The transport lets
    // go of the connection at its next Poll. No effect on the result of a done transfer, but a
    // callback that has not run yet is dropped.
    void Abort();

    // Runs once, inside the Poll that completes the transfer. Set on a transfer that is already
    // done, it runs at once. Replaces any earlier callback.
    void OnComplete(Callback callback);

private:
    friend class Transport;
    bool MarkDone(Response result);  // false when aborted or already done
    void RunCallback();

    Response result_;
    Callback callback_;
    bool done_ = false;
    bool aborted_ = false;
};

}  // namespace Engine::Http
