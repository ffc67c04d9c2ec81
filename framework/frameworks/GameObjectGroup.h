// Keeps at most one object of a group active at a time, like the pages of a tabbed panel,
// while persistent members may stay visible alongside it. Only members are ever switched.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace TarnwickCore::Frameworks {

class GameObjectGroup : public Engine::Behaviour {
public:
    using ObjectList = std::vector<Engine::Ref<Engine::GameObject>>;

    // Scene settings.
    ObjectList _PersistentObjects;
    bool _OnlyEnabledWhenActive = false;  // persistent members only while some object is active
    bool _InitialiseFromHierarchy = true;  // members := the children (less the excluded) on creation
    ObjectList _ExcludedObjects;
    ObjectList _GameObjects;
    Engine::Ref<Engine::GameObject> _InitialActiveObject;

    const ObjectList& persistentObjects() const { return _PersistentObjects; }
    bool persistentObjectOnlyEnabledWhenActive() const { return _OnlyEnabledWhenActive; }
    bool initialiseFromHierarchy() const { return _InitialiseFromHierarchy; }
    const ObjectList& excludedObjects() const { return _ExcludedObjects; }
    const ObjectList& gameObjects() const { return _GameObjects; }
    Engine::GameObject* initialActiveObject() const { return _InitialActiveObject.Get(); }
    Engine::GameObject* activeGameObject() const { return activeGameObject_.Get(); }

    void SetActive(Engine::GameObject* activeObject);
    void ClearActive();
    void AddPersistentObject(Engine::GameObject* obj);
    bool RemovePersistentObject(Engine::GameObject* obj);
    void RefreshGroup();

    void Awake() override;

    // Makes SetActive (with an object), ClearActive, AddPersistentObject, RemovePersistentObject
    // and RefreshGroup bindable from buttons and callback lists. Safe to call more than once.
    static void RegisterOperations();

private:
    Engine::Ref<Engine::GameObject> activeGameObject_;
};

}  // namespace TarnwickCore::Frameworks
