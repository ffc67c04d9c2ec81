/*
 * Initialises libsodium on the first call of Ready and remembers the outcome, with a switch that
 * makes Ready refuse.
 */
#include "engine/store/Sodium.h"

#include "engine/core/Log.h"

#include <sodium.h>

namespace Engine::Store::Sodium {

namespace {
bool simulatedFailure = false;
}

bool Ready() {
    static const bool initialised = [] {
        // sodium_init returns 1 when the library was already initialised, so only a negative
        // result is a failure.
        if (sodium_init() >= 0) return true;
        Log::Error("libsodium could not be initialised; stored secrets are unavailable");
        return false;
    }();
    if (simulatedFailure) {
        Log::Error("libsodium could not be initialised; stored secrets are unavailable");
        return false;
    }
    return initialised;
}

void SimulateFailureForTests(bool failed) { simulatedFailure = failed; }

}  // namespace Engine::Store::Sodium
