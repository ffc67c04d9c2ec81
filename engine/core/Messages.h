// Named operations that scene data may refer to, resolved only through a registry of
// bindable operations (never free-form reflection): messages sent to every component of an
// object, and editor-bound callback lists (target + operation + fixed argument).
#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {

// The fixed argument of a bound call, or the value of a message.
using Argument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class ArgumentKind { None, Bool, Int, Float, Text, ObjectRef };

namespace Operations {
using Invoker = std::function<void(Object& target, const Argument& arg)>;

// Registers an operation of class T under a name. A class's operations are found for
// components of T and of every class derived from it.
template <typename T>
void Register(const std::string& name, ArgumentKind kind, std::function<void(T&, const Argument&)> fn);
// Convenience forms for member functions without an argument and with one.
template <typename T>
void Register(const std::string& name, void (T::*method)());
template <typename T>
void Register(const std::string& name, void (T::*method)(bool));
template <typename T>
void Register(const std::string& name, void (T::*method)(int));
template <typename T>
void Register(const std::string& name, void (T::*method)(float));
template <typename T>
void Register(const std::string& name, void (T::*method)(std::string));

// True when the target (a component or a game object) has the named operation; invoking calls it.
bool Has(Object& target, const std::string& name);
bool Invoke(Object& target, const std::string& name, const Argument& arg);

namespace Detail {
void Add(const std::string& name, ArgumentKind kind, std::function<bool(Object&)> accepts, Invoker invoke);
}
}  // namespace Operations

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Calls the named operation on every component of the object that has it, in component order.
// With RequireReceiver, an object without any receiver is reported as an error:
// "SendMessage {0} has no receiver!".
void SendMessage(GameObject& object, const std::string& name, const Argument& value = {},
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);

// An ordered list of bound calls, invoked in order (dead targets skipped), followed by the
// run-time listeners in the order they were added.
class CallbackList {
public:
    struct Entry {
        Ref<Object> target;
        std::string operation;
        Argument argument;
    };
    void AddPersistent(Ref<Object> target, std::string operation, Argument argument = {});
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    void Invoke() const;
    const std::vector<Entry>& Entries() const { return entries_; }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    std::vector<Entry> entries_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

// ---------------------------------------------------------------- implementation

template <typename T>
void Operations::Register(const std::string& name, ArgumentKind kind, std::function<void(T&, const Argument&)> fn) {
    Detail::Add(
        name, kind, [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; },
        [fn](Object& o, const Argument& a) { fn(dynamic_cast<T&>(o), a); });
}
template <typename T>
void Operations::Register(const std::string& name, void (T::*method)()) {
    Register<T>(name, ArgumentKind::None, [method](T& t, const Argument&) { (t.*method)(); });
}
template <typename T>
void Operations::Register(const std::string& name, void (T::*method)(bool)) {
    Register<T>(name, ArgumentKind::Bool, [method](T& t, const Argument& a) {
        (t.*method)(std::holds_alternative<bool>(a) ? std::get<bool>(a) : false);
    });
}
template <typename T>
void Operations::Register(const std::string& name, void (T::*method)(int)) {
    Register<T>(name, ArgumentKind::Int, [method](T& t, const Argument& a) {
        (t.*method)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    });
}
template <typename T>
void Operations::Register(const std::string& name, void (T::*method)(float)) {
    Register<T>(name, ArgumentKind::Float, [method](T& t, const Argument& a) {
        (t.*method)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
    });
}
template <typename T>
void Operations::Register(const std::string& name, void (T::*method)(std::string)) {
    Register<T>(name, ArgumentKind::Text, [method](T& t, const Argument& a) {
        (t.*method)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string());
    });
}

}  // namespace Engine
