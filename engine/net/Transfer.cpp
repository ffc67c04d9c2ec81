#include "engine/net/Transfer.h"

#include <utility>

namespace Engine::Http {

const char* ToString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Answered: return "Answered";
        case Outcome::NoAnswer: return "NoAnswer";
        case Outcome::Blocked: return "Blocked";
    }
    return "?";
}

void Transfer::Abort() {
    if (!done_) aborted_ = true;
    callback_ = nullptr;  // lets go of whatever the callback holds
}

void Transfer::OnComplete(Callback callback) {
    if (aborted_) return;
    callback_ = std::move(callback);
    if (done_) RunCallback();
}

bool Transfer::MarkDone(Response result) {
    if (done_ || aborted_) return false;
    result_ = std::move(result);
    done_ = true;
    return true;
}

void Transfer::RunCallback() {
    // Moved out first: the callback may set a new callback, abort, or drop the last reference.
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(result_);
}

}  // namespace Engine::Http
