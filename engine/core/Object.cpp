/*
 * Gives each object its id and liveness token, and turns runtime types into readable names that
 * are demangled once and then cached. It also holds the component accessors that forward to the
 * owning game object. Those need the owner pointer, which AddComponent sets only after
 * construction, so a component's constructor must not call them.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
std::int64_t g_nextId = 1;

// The returned reference stays valid as the cache grows, because map nodes do not move.
const std::string& CachedName(const std::type_info& type, bool full) {
    static std::map<std::type_index, std::pair<std::string, std::string>> cache;
    auto it = cache.find(type);
    if (it == cache.end()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        // If demangling fails, the raw type name is used instead.
        std::string fullName = status == 0 && demangled ? demangled : type.name();
        // The demangler allocates this buffer with malloc; freeing null is harmless.
        std::free(demangled);
        // Template arguments may hold "::"; the short name is taken before any '<'.
        std::string head = fullName.substr(0, fullName.find('<'));
        // For "A::B<C::D>" the head is "A::B", so the short name is "B<C::D>". Searching the full
        // name would have cut it to "D>".
        auto pos = head.rfind("::");
        std::string shortName = pos == std::string::npos ? fullName : fullName.substr(pos + 2);
        it = cache.emplace(type, std::make_pair(shortName, fullName)).first;
    }
    return full ? it->second.second : it->second.first;
}
}  // namespace

Object::Object() : life_(std::make_shared<Liveness>()), id_(g_nextId++) {}

// The dynamic type is used, so a base reference still reports the derived class.
std::string Object::TypeName() const { return CachedName(typeid(*this), false); }
std::string Object::FullTypeName() const { return CachedName(typeid(*this), true); }
std::string ShortTypeName(const std::type_info& type) { return CachedName(type, false); }
std::string FullTypeName(const std::type_info& type) { return CachedName(type, true); }

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return object_->CompareTag(tag); }
std::string Component::ToString() const { return object_->name() + " (" + FullTypeName() + ")"; }

}  // namespace Engine
