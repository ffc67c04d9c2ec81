// The root of the object model: identity, a run-unique id and the liveness token that
// Ref<T> handles read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace Engine {

class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t GetInstanceID() const { return id_; }
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Liveness>& LivenessToken() const { return life_; }

    // Runtime class name without namespace ("PoolManager") and with it ("TarnwickCore::Frameworks::PoolManager").
    std::string TypeName() const;
    std::string FullTypeName() const;

protected:
    Object();

private:
    friend class Runtime;
    void MarkDead() { life_->alive = false; }
    std::shared_ptr<Liveness> life_;
    std::int64_t id_;
};

// Short and full demangled names of a type.
std::string ShortTypeName(const std::type_info& type);
std::string FullTypeName(const std::type_info& type);

}  // namespace Engine
