/*
 * Places an instance first and activates it last, since the placing overloads of Create end in the
 * plain one. Hooks that run on activation therefore see the requested placement, while a value not
 * passed keeps its earlier setting.
 */
#include "framework/frameworks/ObjectPools/PoolableObject.h"

namespace TarnwickCore::Frameworks::ObjectPools {

PoolableObject* PoolableObject::Create() {
    gameObject().SetActive(true);
    return this;
}

PoolableObject* PoolableObject::Create(Engine::Vector3 position) {
    transform().SetPosition(position);
    return Create();
}

PoolableObject* PoolableObject::Create(float rotationZ) {
    transform().SetRotationZ(rotationZ);
    return Create();
}

PoolableObject* PoolableObject::Create(Engine::Vector3 position, float rotationZ) {
    transform().SetPosition(position);
    transform().SetRotationZ(rotationZ);
    return Create();
}

void PoolableObject::Destroy() { gameObject().SetActive(false); }

}  // namespace TarnwickCore::Frameworks::ObjectPools
