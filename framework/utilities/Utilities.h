// Small components scenes use: quitting from a button, marking an object persistent, the
// persistent-root lookup, editor markers and the level-icon collector.
#pragma once
#include <vector>

#include "engine/core/Runtime.h"

namespace TarnwickCore::Utilities {

// Button target that asks the application to quit.
class QuitApplication : public Engine::Behaviour {
public:
    QuitApplication();
    void Quit() { StaticQuit(); }
    static void StaticQuit();
};

// Marks its own (root) object to persist across scene loads when created.
class DontDestroyOnLoad : public Engine::Behaviour {
public:
    void Awake() override;
};

class DontDestroyOnLoadObjects : public Engine::Behaviour {
public:
    // The root objects of the persistent scene at the moment of the call, in engine order.
    static std::vector<Engine::GameObject*> GetDontDestroyOnLoadObjects();
};

// Empty marker components for the scene editor.
class DebugTagger : public Engine::Behaviour {};
class InspectorHelpBox : public Engine::Behaviour {};
// Marks a serialised field read-only in the scene editor; no run-time behaviour.
struct ReadOnlyAttribute {};

// Collects the transforms of all active objects that carry a component of one runtime type.
class LevelSelector : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> _LevelIcon;
    Engine::Ref<Engine::Component> _Component;
    std::vector<Engine::Ref<Engine::Transform>> _ListOfCoordinates;

    Engine::Ref<Engine::GameObject>& levelIcon() { return _LevelIcon; }
    Engine::Ref<Engine::Component>& component() { return _Component; }
    std::vector<Engine::Ref<Engine::Transform>>& listOfCoordinates() { return _ListOfCoordinates; }

    // Finds them in engine order, reverses the list and stores it as _ListOfCoordinates.
    void SetTransforms();
};

}  // namespace TarnwickCore::Utilities
