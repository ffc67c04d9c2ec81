/*
 * Passes quit and persistence requests on to the engine, and fills LevelSelector's list by
 * scanning the loaded objects for a component type.
 */
#include "framework/utilities/Utilities.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Messages.h"

namespace TarnwickCore::Utilities {

QuitApplication::QuitApplication() {
    // The static's initializer runs once per process, so further instances do not register the
    // operation again.
    static const bool registered = [] {
        Engine::Operations::Register<QuitApplication>("Quit", &QuitApplication::Quit);
        return true;
    }();
    (void)registered;
}

void QuitApplication::StaticQuit() { Engine::Application::Quit(); }

void DontDestroyOnLoad::Awake() { Engine::SceneManager::DontDestroyOnLoad(gameObject()); }

std::vector<Engine::GameObject*> DontDestroyOnLoadObjects::GetDontDestroyOnLoadObjects() {
    // The engine names its persistent scene directly, so no probe object is needed: the result
    // holds exactly the objects that are persistent now.
    return Engine::SceneManager::PersistentScene().GetRootGameObjects();
}

void LevelSelector::SetTransforms() {
    std::vector<Engine::Ref<Engine::Transform>> list;
    if (Engine::Component* model = _Component.Get()) {
        // This is the dynamic type of the referenced component, and the comparison below is exact:
        // objects carrying only a derived class are not collected.
        const std::type_info& type = typeid(*model);
        Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
            if (o.IsMarkedForDestroy()) return true;
            for (auto& c : o.components())
                if (typeid(*c) == type) {
                    // Leaving the loop after the first match lists an object once, even if it
                    // carries several such components.
                    list.emplace_back(&o.transform());
                    break;
                }
            return true;
        }, false);
    }
    std::reverse(list.begin(), list.end());
    // Replaces the earlier result, so an unset _Component leaves the list empty.
    _ListOfCoordinates = std::move(list);
}

}  // namespace TarnwickCore::Utilities
