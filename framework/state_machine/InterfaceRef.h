// A checked handle to a component seen through one of its interfaces: reads as none once the
// component is destroyed, like Engine::Ref does for classes.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace TarnwickCore::StateMachine {

template <typename I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // Only components can be held: anything else reads as none.
    InterfaceRef(I* p) : ptr_(p), holder_(dynamic_cast<Engine::Component*>(p)) {}

    I* Get() const { return holder_.Get() ? ptr_ : nullptr; }
    I* operator->() const {
        if (!holder_) throw Engine::DestroyedObjectError();
        return ptr_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const InterfaceRef& other) const { return Get() == other.Get(); }
    bool operator==(const I* p) const { return Get() == p; }
    // The component behind the interface, or none.
    Engine::Component* component() const { return holder_.Get(); }

private:
    I* ptr_ = nullptr;
    Engine::Ref<Engine::Component> holder_;
};

}  // namespace TarnwickCore::StateMachine
