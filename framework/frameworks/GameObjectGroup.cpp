#include "framework/frameworks/GameObjectGroup.h"

#include <algorithm>

namespace TarnwickCore::Frameworks {

namespace {
bool Contains(const GameObjectGroup::ObjectList& list, const Engine::GameObject* obj) {
    return std::any_of(list.begin(), list.end(), [obj](auto& r) { return r.Get() == obj; });
}
}  // namespace

void GameObjectGroup::Awake() {
    if (!_InitialiseFromHierarchy) return;
    _GameObjects.clear();
    for (auto* child : gameObject().children())
        if (!Contains(_ExcludedObjects, child)) _GameObjects.emplace_back(child);
    if (!activeGameObject_) activeGameObject_ = _InitialActiveObject;
    RefreshGroup();
}

void GameObjectGroup::SetActive(Engine::GameObject* activeObject) {
    activeGameObject_ = Engine::Ref<Engine::GameObject>(activeObject);
    RefreshGroup();
}

void GameObjectGroup::ClearActive() {
    activeGameObject_.Reset();
    RefreshGroup();
}

void GameObjectGroup::AddPersistentObject(Engine::GameObject* obj) {
    if (Contains(_PersistentObjects, obj)) return;
    _PersistentObjects.emplace_back(obj);
    RefreshGroup();
}

bool GameObjectGroup::RemovePersistentObject(Engine::GameObject* obj) {
    auto it = std::find_if(_PersistentObjects.begin(), _PersistentObjects.end(), [obj](auto& r) { return r.Get() == obj; });
    bool found = it != _PersistentObjects.end();
    if (found) _PersistentObjects.erase(it);
    RefreshGroup();
    return found;
}

void GameObjectGroup::RefreshGroup() {
    Engine::GameObject* active = activeGameObject_.Get();
    bool persistentShown = !_OnlyEnabledWhenActive || active != nullptr;
    // Activation runs hooks that may change the list: walk it by index.
    for (std::size_t i = 0; i < _GameObjects.size(); ++i) {
        Engine::GameObject* member = _GameObjects[i].Get();
        if (!member) continue;
        bool on = member == active || (persistentShown && Contains(_PersistentObjects, member));
        member->SetActive(on);
    }
}

}  // namespace TarnwickCore::Frameworks
