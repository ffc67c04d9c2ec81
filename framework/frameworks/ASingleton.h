// One live component of type T per program, reachable statically. The first T to wake becomes
// the instance; a later one warns and removes itself (its object stays). A destroyed instance
// reads as none, and the next T to wake takes its place.
#pragma once
#include "engine/core/Ref.h"
#include "framework/frameworks/ALoggableType.h"

namespace TarnwickCore::Frameworks {

template <typename T>
class ASingleton : public ALoggableType {
public:
    static T* instance() { return instance_.Get(); }
    static bool isInitialized() { return instance_.Get() != nullptr; }

    void Awake() override {
        if (!instance_) {
            CreateInstance();
        } else {
            LogWarning("Existing instance found. Destroying this instance.");
            Engine::Destroy(this);
        }
    }
    void OnDestroy() override {
        if (instance_.Get() == static_cast<T*>(this)) ClearInstance();
    }

protected:
    ASingleton() = default;
    static void SetInstance(T* value) { instance_ = Engine::Ref<T>(value); }

    virtual void CreateInstance() {
        T* current = instance_.Get();
        if (current && current != static_cast<T*>(this)) {
            LogWarning("Existing instance found. Destroying old instance.");
            Engine::Destroy(static_cast<Engine::Component*>(current));
        }
        instance_ = Engine::Ref<T>(static_cast<T*>(this));
    }
    virtual void ClearInstance() { instance_.Reset(); }

private:
    static inline Engine::Ref<T> instance_;
};

}  // namespace TarnwickCore::Frameworks
