// Checked weak handles. Every engine object carries a shared liveness token; a Ref reads
// as none from the moment the object's destruction takes effect, so listeners, callbacks
// and routines can hold components across frames without dangling.
#pragma once
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Engine {

struct Liveness {
    bool alive = true;
};

// Thrown when code reaches through a Ref whose object is gone; the frame loop catches
// it like any other exception from a hook and logs it.
class DestroyedObjectError : public std::runtime_error {
public:
    DestroyedObjectError() : std::runtime_error("The object of type has been destroyed but you are still trying to access it.") {}
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->LivenessToken();
    }
    Ref(T& p) : Ref(&p) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : life_(other.Token()), ptr_(other.Raw()) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw DestroyedObjectError();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    // Two handles are equal when they name the same live object; all dead handles equal none.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    template <typename U>
    Ref<U> As() const {
        Ref<U> r;
        if (auto* p = dynamic_cast<U*>(Get())) r = Ref<U>(p);
        return r;
    }

    // Raw access without the liveness check: for the engine's own bookkeeping only.
    T* Raw() const { return ptr_; }
    const std::shared_ptr<Liveness>& Token() const { return life_; }

private:
    std::shared_ptr<Liveness> life_;
    T* ptr_ = nullptr;
};

}  // namespace Engine
