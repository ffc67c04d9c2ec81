// The scene's pool manager (one per program): initialises its pools when it is created, or
// before its first frame when told to wait, and finds a pool by the key of its template.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/frameworks/ASingleton.h"
#include "framework/frameworks/ObjectPools/Pool.h"

namespace TarnwickCore::Frameworks::ObjectPools {

class PoolManager : public ASingleton<PoolManager> {
public:
    std::vector<Engine::Ref<Pool>> _Pools;
    bool _DelayInitialization = false;
    bool _OverridePoolDefaults = false;
    std::int32_t _OverridePoolDefaultValue = 0;

    std::vector<Engine::Ref<Pool>>& pools() { return _Pools; }
    bool delayInitialization() const { return _DelayInitialization; }
    void SetDelayInitialization(bool value) { _DelayInitialization = value; }
    bool overridePoolDefaults() const { return _OverridePoolDefaults; }
    void SetOverridePoolDefaults(bool value) { _OverridePoolDefaults = value; }
    std::int32_t overridePoolDefaultValue() const { return _OverridePoolDefaultValue; }
    void SetOverridePoolDefaultValue(std::int32_t value) { _OverridePoolDefaultValue = value; }

    void Awake() override;
    void Start() override;

    // Initialises the pool with its own default size and lists it.
    void AddPool(Pool* pool);
    // The first listed pool whose template's key is objectToFind; none (with an error line) otherwise.
    Pool* GetPool(const std::string& objectToFind);

private:
    void InitializePools();
};

}  // namespace TarnwickCore::Frameworks::ObjectPools
