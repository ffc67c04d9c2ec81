// The component that makes an object template poolable: its instances are available while
// inactive, taken into use by Create (placed and activated) and given back by Destroy, which
// only deactivates them. Rotations are about z, in degrees.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "framework/frameworks/ObjectPools/IPoolable.h"

namespace TarnwickCore::Frameworks::ObjectPools {

class PoolableObject : public Engine::Behaviour, public IPoolable {
public:
    bool _IsEnabledOnStart = false;  // whether the instances a pool creates in advance start active
    std::string _Name;               // the pool key

    bool isEnabledOnStart() const { return _IsEnabledOnStart; }
    void SetIsEnabledOnStart(bool value) { _IsEnabledOnStart = value; }
    // The pool key, not the scene object's name.
    const std::string& name() const { return _Name; }
    void SetName(std::string value) { _Name = std::move(value); }
    bool isAvailable() const { return !gameObject().activeSelf(); }

    PoolableObject* Create() override;
    PoolableObject* Create(Engine::Vector3 position) override;
    PoolableObject* Create(float rotationZ) override;
    PoolableObject* Create(Engine::Vector3 position, float rotationZ) override;
    void Destroy() override;
};

}  // namespace TarnwickCore::Frameworks::ObjectPools
