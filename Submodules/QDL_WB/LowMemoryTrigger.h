// Frees unused assets when the word scene starts and when the device runs low on memory.
#pragma once
#include "engine/core/Behaviour.h"

namespace Quendle::WordBuilder {

class LowMemoryTrigger final : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnLowMemory() override;
    static void ClearUnusedAssets();
};

}  // namespace Quendle::WordBuilder
