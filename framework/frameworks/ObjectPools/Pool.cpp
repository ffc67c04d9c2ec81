/*
 * Hands out instances of one template, reusing an inactive one before making another. The
 * CreateObject overloads differ only in the placing lambda they give to Take, which scans objects_
 * from the front and falls back on NewInstance. Whether an instance is free is not recorded
 * separately: it is the inactive state of its game object. templateSettings reads the template
 * through a short-lived probe and leaves objects_ alone.
 */
#include "framework/frameworks/ObjectPools/Pool.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/extensions/GameObjectExtensions.h"

namespace TarnwickCore::Frameworks::ObjectPools {

using Extensions::GameObjectExtensions::PathInHierarchy;

namespace {
Engine::GameObject* InstantiateInactive(const std::string& key, Engine::Transform* parent) {
    Engine::Runtime::InstantiateOptions options;
    options.parent = parent ? &parent->gameObject() : nullptr;
    options.active = false;
    return Engine::Runtime::Current().Instantiate(key, options);
}
}  // namespace

const std::optional<Pool::TemplateSettings>& Pool::templateSettings() {
    // Only a successful read is reused. After a failure settings_ stays empty, so the next call
    // tries again and can find a template registered since.
    if (settingsKey_ == _ObjectPrefab && settings_) return settings_;
    settingsKey_ = _ObjectPrefab;
    settings_.reset();
    if (!Engine::Runtime::Current().HasTemplate(_ObjectPrefab)) return settings_;
    // Templates are factories: read the settings from a copy that never wakes.
    Engine::GameObject* probe = InstantiateInactive(_ObjectPrefab, nullptr);
    if (!probe) return settings_;
    if (auto* poolable = probe->GetComponent<PoolableObject>())
        settings_ = TemplateSettings{poolable->_Name, poolable->_IsEnabledOnStart};
    // The name and flag were copied into settings_ above, so nothing refers to the probe any more.
    Engine::DestroyImmediate(probe);
    return settings_;
}

PoolableObject* Pool::NewInstance() {
    // Made inactive, so that an instance that is to wait in the pool never wakes needlessly.
    Engine::GameObject* object = InstantiateInactive(_ObjectPrefab, _Parent.Get());
    if (!object) return nullptr;
    auto* poolable = object->GetComponent<PoolableObject>();
    if (!poolable) {
        Engine::Log::Error("The template '" + _ObjectPrefab + "' of the object pool " + PathInHierarchy(gameObject()) +
                           " has no PoolableObject.");
        Engine::DestroyImmediate(object);
        return nullptr;
    }
    objects_.emplace_back(poolable);
    return poolable;
}

void Pool::Initialize() { Initialize(_DefaultMax); }

void Pool::Initialize(std::int32_t overrideDefault) {
    // The list starts afresh, so after a second call DestroyObject no longer accepts instances
    // from the first.
    objects_.clear();
    for (std::int32_t i = 0; i < overrideDefault; ++i) {
        PoolableObject* poolable = NewInstance();
        // The next attempt would use the same template, so the first failure ends the loop: a
        // template without a PoolableObject logs one error, not ten. A count of zero or less makes
        // nothing.
        if (!poolable) return;
        // An instance activated here counts as in use, so Take passes it over until it is given
        // back.
        if (poolable->_IsEnabledOnStart) poolable->gameObject().SetActive(true);
    }
}

template <typename Place>
PoolableObject* Pool::Take(Place place) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        PoolableObject* candidate = objects_[i].Get();
        // Entries whose object has gone stay in the list and are skipped.
        if (candidate && candidate->isAvailable()) return place(*candidate);
    }
    PoolableObject* created = NewInstance();
    return created ? place(*created) : nullptr;
}

PoolableObject* Pool::CreateObject() {
    return Take([](PoolableObject& o) { return o.Create(); });
}
PoolableObject* Pool::CreateObject(Engine::Vector3 position) {
    return Take([position](PoolableObject& o) { return o.Create(position); });
}
PoolableObject* Pool::CreateObject(float rotationZ) {
    return Take([rotationZ](PoolableObject& o) { return o.Create(rotationZ); });
}
PoolableObject* Pool::CreateObject(Engine::Vector3 position, float rotationZ) {
    return Take([position, rotationZ](PoolableObject& o) { return o.Create(position, rotationZ); });
}

void Pool::DestroyObject(PoolableObject* objectToDelete) {
    bool found = false;
    // A null argument skips the loop and is reported as "None".
    for (std::size_t i = 0; objectToDelete && i < objects_.size(); ++i)
        if (objects_[i].Get() == objectToDelete) {
            objectToDelete->Destroy();
            found = true;
        }
    if (!found)
        Engine::Log::Error((objectToDelete ? PathInHierarchy(objectToDelete->gameObject()) : std::string("None")) +
                           " not part of this object pool: " + PathInHierarchy(gameObject()));
}

}  // namespace TarnwickCore::Frameworks::ObjectPools
