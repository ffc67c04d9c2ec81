/*
 * Maps operation names to callable entries and runs them on objects whose runtime type accepts
 * them. Both messages and callback lists go through the same lookup: a message tries each
 * component of one object, while a callback list calls the target stored in each entry and then
 * its plain listeners. Both work on copies or weak handles, so the called code may change the
 * components or lists being walked.
 */
#include "engine/core/Messages.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Engine {

namespace {
struct Op {
    ArgumentKind kind;
    std::function<bool(Object&)> accepts;
    Operations::Invoker invoke;
};
// A multimap, because unrelated classes may register the same name. Being a function-local static,
// it exists before the first registration, even one made during static initialisation.
std::multimap<std::string, Op>& Registry() {
    static std::multimap<std::string, Op> registry = [] {
        std::multimap<std::string, Op> r;
        // Game objects answer SetActive, the one operation scenes bind on them directly.
        r.emplace("SetActive", Op{ArgumentKind::Bool, [](Object& o) { return dynamic_cast<GameObject*>(&o) != nullptr; },
                                  [](Object& o, const Argument& a) {
                                      // An argument that holds no bool counts as false and
                                      // deactivates the object.
                                      static_cast<GameObject&>(o).SetActive(std::holds_alternative<bool>(a) && std::get<bool>(a));
                                  }});
        return r;
    }();
    return registry;
}
// Equal names keep their registration order, and the first entry that accepts the target wins. If
// a base class registers a name before its derived class does, the base entry also runs for
// derived objects. The returned pointer survives later registrations, since map nodes do not move.
const Op* FindOp(Object& target, const std::string& name) {
    auto range = Registry().equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.accepts(target)) return &it->second;
    return nullptr;
}
}  // namespace

void Operations::Detail::Add(const std::string& name, ArgumentKind kind, std::function<bool(Object&)> accepts, Invoker invoke) {
    Registry().emplace(name, Op{kind, std::move(accepts), std::move(invoke)});
}

bool Operations::Has(Object& target, const std::string& name) { return FindOp(target, name) != nullptr; }

bool Operations::Invoke(Object& target, const std::string& name, const Argument& arg) {
    const Op* op = FindOp(target, name);
    if (!op) return false;
    // The argument is not compared with the registered kind here; converting or defaulting it is
    // left to the invoker.
    op->invoke(target, arg);
    return true;
}

void SendMessage(GameObject& object, const std::string& name, const Argument& value, SendMessageOptions options) {
    // Receivers are gathered before the first call, since an operation may add components and
    // reallocate the vector. One destroyed by an earlier receiver reads as null below and is
    // skipped.
    std::vector<Ref<Component>> receivers;
    for (auto& c : object.components())
        if (!c->IsMarkedForDestroy() && Operations::Has(*c, name)) receivers.emplace_back(c.get());
    if (receivers.empty()) {
        if (options == SendMessageOptions::RequireReceiver) Log::Error(Format("SendMessage {0} has no receiver!", name));
        return;
    }
    for (auto& r : receivers)
        if (auto* c = r.Get()) Operations::Invoke(*c, name, value);
}

void CallbackList::AddPersistent(Ref<Object> target, std::string operation, Argument argument) {
    entries_.push_back({std::move(target), std::move(operation), std::move(argument)});
}
int CallbackList::AddListener(std::function<void()> listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}
void CallbackList::RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}
void CallbackList::RemoveAllListeners() { listeners_.clear(); }

void CallbackList::Invoke() const {
    // Copies let a callback add or remove listeners; such changes show from the next Invoke on.
    auto entries = entries_;
    auto listeners = listeners_;
    for (auto& e : entries) {
        Object* target = e.target.Get();
        if (!target) continue;
        // A dead target was skipped silently above, but a live one lacking the operation is logged
        // and the remaining entries still run.
        if (!Operations::Invoke(*target, e.operation, e.argument))
            Log::Warning(Format("Bound operation {0} was not found on {1}.", e.operation, target->TypeName()));
    }
    for (auto& l : listeners) l.second();
}

}  // namespace Engine
