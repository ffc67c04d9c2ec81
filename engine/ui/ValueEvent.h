// An event that carries a value (the text of an input field, the value of a slider): bound
// operations first, called with the value as their argument, then run-time listeners in the
// order they were added. Listeners added or removed during a call take effect at the next one.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Messages.h"

namespace Engine::Ui {

template <typename T>
class ValueEvent {
public:
    // A bound operation of the target, resolved through the operation registry.
    void AddPersistent(Ref<Object> target, std::string operation) {
        entries_.push_back({std::move(target), std::move(operation)});
    }
    int AddListener(std::function<void(const T&)> listener) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(const T& value) const {
        auto entries = entries_;
        for (auto& e : entries)
            if (auto* target = e.target.Get()) Operations::Invoke(*target, e.operation, Argument(value));
        auto listeners = listeners_;
        for (auto& l : listeners) l.second(value);
    }

private:
    struct Entry {
        Ref<Object> target;
        std::string operation;
    };
    std::vector<Entry> entries_;
    std::vector<std::pair<int, std::function<void(const T&)>>> listeners_;
    int nextId_ = 1;
};

}  // namespace Engine::Ui
