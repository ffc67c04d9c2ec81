/*
 * Initialises the listed pools in Awake or, when _DelayInitialization is set, in Start, and looks
 * them up by template key. Both hooks act only on the instance that ASingleton keeps.
 */
#include "framework/frameworks/ObjectPools/PoolManager.h"

namespace TarnwickCore::Frameworks::ObjectPools {

void PoolManager::Awake() {
    // The base call comes first because it settles what instance() returns.
    ASingleton<PoolManager>::Awake();
    // A duplicate has just been removed and does nothing more.
    if (instance() != this) return;
    if (!_DelayInitialization) InitializePools();
}

void PoolManager::Start() {
    if (instance() == this && _DelayInitialization) InitializePools();
}

void PoolManager::InitializePools() {
    for (std::size_t i = 0; i < _Pools.size(); ++i) {
        Pool* pool = _Pools[i].Get();
        if (!pool) continue;
        if (_OverridePoolDefaults) pool->Initialize(_OverridePoolDefaultValue);
        else pool->Initialize();
    }
}

void PoolManager::AddPool(Pool* pool) {
    if (!pool) return;
    pool->Initialize();
    _Pools.emplace_back(pool);
}

Pool* PoolManager::GetPool(const std::string& objectToFind) {
    for (std::size_t i = 0; i < _Pools.size(); ++i) {
        Pool* pool = _Pools[i].Get();
        if (!pool) continue;
        const auto& settings = pool->templateSettings();
        // Pools whose template settings cannot be read are passed over. Of two templates with the
        // same key, the pool listed first wins.
        if (settings && settings->name == objectToFind) return pool;
    }
    LogErrorFormat("{0} is not findable in {1}", objectToFind, ToString());
    return nullptr;
}

}  // namespace TarnwickCore::Frameworks::ObjectPools
