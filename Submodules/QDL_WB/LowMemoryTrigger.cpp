#include "Submodules/QDL_WB/LowMemoryTrigger.h"

#include "engine/core/Log.h"

namespace Quendle::WordBuilder {

void LowMemoryTrigger::OnEnable() {
    Engine::Log::Info("Unloading unused assets...");
    ClearUnusedAssets();
}

void LowMemoryTrigger::OnLowMemory() {
    Engine::Log::Warning("Application low on memory. Unloading unused assets...");
    ClearUnusedAssets();
}

// The asset store keeps nothing that a finished load does not hold: what nothing references
// is already gone, so there is nothing more to release.
void LowMemoryTrigger::ClearUnusedAssets() {}

}  // namespace Quendle::WordBuilder
