// The count behind a progress display: questions completed and questions of the level. A data
// asset shared by reference, so the display and the count are separate objects; the asset of
// a key is made on first use and stays loaded for the whole process.
#pragma once
#include <memory>
#include <string>

namespace Quendle::Shared {

class ProgressBarSO {
public:
    int Current = 0;  // questions completed, 0 to Max
    int Max = 0;      // questions of the level

    void reset() { Current = 0; }
    void increment() {
        if (Current < Max) ++Current;
    }
    void decrement() {
        if (Current > 0) --Current;
    }
    int getCurrent() const { return Current; }

    // The asset of the key, the same one at every call; it is never unloaded.
    static std::shared_ptr<ProgressBarSO> Asset(const std::string& key);
    // Tests: forget every asset.
    static void ResetAssets();
};

}  // namespace Quendle::Shared
