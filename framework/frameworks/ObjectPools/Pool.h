// A pool of instances of one poolable object template: creates a number of them in advance,
// hands out an inactive one (or a new one when none is free) and takes them back. The pool has
// no upper bound; its default size is only what it creates in advance.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/frameworks/ObjectPools/PoolableObject.h"

namespace TarnwickCore::Frameworks::ObjectPools {

class Pool : public Engine::Behaviour {
public:
    std::int32_t _DefaultMax = 10;
    std::string _ObjectPrefab;  // key of a template whose root carries a PoolableObject
    Engine::Ref<Engine::Transform> _Parent;

    std::int32_t defaultMax() const { return _DefaultMax; }
    void SetDefaultMax(std::int32_t value) { _DefaultMax = value; }
    const std::string& objectPrefab() const { return _ObjectPrefab; }
    void SetObjectPrefab(std::string key) { _ObjectPrefab = std::move(key); }
    Engine::Transform* parent() const { return _Parent.Get(); }
    void SetParent(Engine::Transform* value) { _Parent = Engine::Ref<Engine::Transform>(value); }
    // Every instance of the pool, in creation order.
    const std::vector<Engine::Ref<PoolableObject>>& objects() const { return objects_; }

    // The settings of the template's PoolableObject (the pool key and whether instances made in
    // advance start active); none when the template is unknown or carries no PoolableObject.
    struct TemplateSettings {
        std::string name;
        bool isEnabledOnStart = false;
    };
    const std::optional<TemplateSettings>& templateSettings();

    virtual void Initialize();
    virtual void Initialize(std::int32_t overrideDefault);
    virtual PoolableObject* CreateObject();
    virtual PoolableObject* CreateObject(Engine::Vector3 position);
    virtual PoolableObject* CreateObject(float rotationZ);
    virtual PoolableObject* CreateObject(Engine::Vector3 position, float rotationZ);
    void DestroyObject(PoolableObject* objectToDelete);

protected:
    void SetObjects(std::vector<Engine::Ref<PoolableObject>> list) { objects_ = std::move(list); }

private:
    PoolableObject* NewInstance();
    template <typename Place>
    PoolableObject* Take(Place place);

    std::vector<Engine::Ref<PoolableObject>> objects_;
    std::string settingsKey_;
    std::optional<TemplateSettings> settings_;
};

}  // namespace TarnwickCore::Frameworks::ObjectPools
