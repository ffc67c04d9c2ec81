/*
 * Supplies what the back-ends share: making a Transfer, whose key type is private to Transfer and
 * its friend Transport, and completing a batch of them.
 */
#include "engine/net/Transport.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Engine::Http {

std::shared_ptr<Transfer> Transport::NewTransfer() { return std::make_shared<Transfer>(Transfer::Key{}); }

int Transport::Finish(std::vector<Completion>& batch) {
    // These references keep each transfer alive while its callback runs, even if the callback
    // drops the last one outside.
    std::vector<std::shared_ptr<Transfer>> completed;
    completed.reserve(batch.size());
    for (auto& completion : batch) {
        // MarkDone refuses aborted or already done transfers, so they are neither called back nor
        // counted.
        if (completion.transfer && completion.transfer->MarkDone(std::move(completion.response)))
            completed.push_back(std::move(completion.transfer));
    }
    batch.clear();
    for (auto& transfer : completed) {
        try {
            transfer->RunCallback();
        } catch (const std::exception& e) {
            Log::Error(std::string("HTTP completion callback failed: ") + e.what());
        } catch (...) {
            Log::Error("HTTP completion callback failed with an unknown exception");
        }
    }
    return static_cast<int>(completed.size());
}

}  // namespace Engine::Http
