/*
 * Keeps one count object per key in a process-wide map, creating it at the first request.
 */
#include "Submodules/QDL_MM/shared/ProgressBarSO.h"

#include <map>

namespace Quendle::Shared {

namespace {
std::map<std::string, std::shared_ptr<ProgressBarSO>>& Assets() {
    static std::map<std::string, std::shared_ptr<ProgressBarSO>> assets;
    return assets;
}
}  // namespace

std::shared_ptr<ProgressBarSO> ProgressBarSO::Asset(const std::string& key) {
    auto& slot = Assets()[key];
    if (!slot) slot = std::make_shared<ProgressBarSO>();
    return slot;
}

// Holders of a shared_ptr keep their old object; the next Asset call for that key makes a new one.
void ProgressBarSO::ResetAssets() { Assets().clear(); }

}  // namespace Quendle::Shared
