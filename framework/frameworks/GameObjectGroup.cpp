/*
 * Switches the objects listed in _GameObjects on or off from two inputs: the active reference and
 * the list of persistent objects. The mutators change one of these and then call RefreshGroup,
 * which works out the state of each live member afresh, so none of them has to undo an earlier
 * choice. Awake first fills the member list from the children. RegisterOperations offers the same
 * methods by name to bound callbacks.
 */
#include "framework/frameworks/GameObjectGroup.h"

#include <algorithm>

#include "engine/core/Messages.h"

namespace TarnwickCore::Frameworks {

namespace {
bool Contains(const GameObjectGroup::ObjectList& list, const Engine::GameObject* obj) {
    return std::any_of(list.begin(), list.end(), [obj](auto& r) { return r.Get() == obj; });
}

// The alternative is tested first because std::get throws on a mismatch. An object of another type
// also gives null, so a bound SetActive then leaves no object active.
Engine::GameObject* ObjectArgument(const Engine::Argument& a) {
    if (!std::holds_alternative<Engine::Ref<Engine::Object>>(a)) return nullptr;
    return dynamic_cast<Engine::GameObject*>(std::get<Engine::Ref<Engine::Object>>(a).Get());
}
}  // namespace

void GameObjectGroup::Awake() {
    if (!_InitialiseFromHierarchy) return;
    _GameObjects.clear();
    for (auto* child : gameObject().children())
        if (!Contains(_ExcludedObjects, child)) _GameObjects.emplace_back(child);
    // A choice made through SetActive before waking wins over the configured one.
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
        // Besides guarding the call below, this keeps an empty entry from matching a null active
        // object.
        if (!member) continue;
        // When the active object is not in the list, no member matches it, yet persistentShown is
        // still true because active is not null.
        bool on = member == active || (persistentShown && Contains(_PersistentObjects, member));
        member->SetActive(on);
    }
}

void GameObjectGroup::RegisterOperations() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    using Engine::ArgumentKind;
    namespace Ops = Engine::Operations;
    Ops::Register<GameObjectGroup>("SetActive", ArgumentKind::ObjectRef,
                                   [](GameObjectGroup& g, const Engine::Argument& a) { g.SetActive(ObjectArgument(a)); });
    Ops::Register<GameObjectGroup>("AddPersistentObject", ArgumentKind::ObjectRef, [](GameObjectGroup& g, const Engine::Argument& a) {
        g.AddPersistentObject(ObjectArgument(a));
    });
    Ops::Register<GameObjectGroup>("RemovePersistentObject", ArgumentKind::ObjectRef,
                                   [](GameObjectGroup& g, const Engine::Argument& a) { g.RemovePersistentObject(ObjectArgument(a)); });
    Ops::Register<GameObjectGroup>("ClearActive", &GameObjectGroup::ClearActive);
    Ops::Register<GameObjectGroup>("RefreshGroup", &GameObjectGroup::RefreshGroup);
}

}  // namespace TarnwickCore::Frameworks
