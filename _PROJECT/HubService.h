// The pattern of the hub's process-wide services (the user, the settings, the save store, the
// back-end client): a component on a scene object of its own name, created on first use. The
// first instance to wake registers itself and persists across scene loads (one placed in a
// scene does so too); a later one is neither registered nor destroyed. A destroyed instance,
// and every instance once its engine is torn down, reads as none.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace Quendle::Container {

template <typename T>
class HubService : public Engine::Behaviour {
public:
    // The registered instance; when there is none, a new root object named T::kObjectName
    // with a T on it, which registers itself as it wakes.
    static T& Instance() {
        if (T* live = instance_.Get()) return *live;
        auto& object = Engine::GameObject::Create(T::kObjectName);
        T& added = object.template AddComponent<T>();
        // Inside a scene build the wake is held until the build ends; the new service is
        // the instance all the same, and registers fully when it wakes.
        if (!instance_.Get()) instance_ = Engine::Ref<T>(&added);
        return *instance_.Get();
    }
    // The registered instance, or none; never creates one.
    static T* Registered() { return instance_.Get(); }
    // Forgets the registered instance (tests).
    static void ResetInstance() { instance_.Reset(); }

protected:
    HubService() = default;

    // For Awake: makes this component the instance when there is none yet (or when it was
    // recorded as the instance before it woke) and marks its object to persist. Returns
    // whether this is the instance.
    bool RegisterOnWake() {
        T* self = static_cast<T*>(this);
        if (T* current = instance_.Get(); current && current != self) return false;
        instance_ = Engine::Ref<T>(self);
        Engine::SceneManager::DontDestroyOnLoad(gameObject());
        return true;
    }

private:
    static inline Engine::Ref<T> instance_;
};

}  // namespace Quendle::Container
