// What a pool needs of its objects: taking one into use (optionally placed) and giving it back.
#pragma once
#include "engine/core/Math.h"

namespace TarnwickCore::Frameworks::ObjectPools {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual IPoolable* Create() = 0;
    virtual IPoolable* Create(Engine::Vector3 position) = 0;
    virtual IPoolable* Create(float rotationZ) = 0;
    virtual IPoolable* Create(Engine::Vector3 position, float rotationZ) = 0;
    virtual void Destroy() = 0;
};

}  // namespace TarnwickCore::Frameworks::ObjectPools
