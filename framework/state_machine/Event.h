// An event without arguments that components subscribe to and later unsubscribe from by the
// token Subscribe gave them. It starts with one empty subscriber, so raising it never finds an
// empty list.
#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace TarnwickCore::StateMachine {

class Event {
public:
    using Handler = std::function<void()>;

    Event() { Subscribe([] {}); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    int Subscribe(Handler handler) {
        int token = nextToken_++;
        handlers_.emplace_back(token, std::move(handler));
        return token;
    }
    // Returns whether the token was subscribed.
    bool Unsubscribe(int token) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [token](auto& h) { return h.first == token; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    std::size_t SubscriberCount() const { return handlers_.size(); }

    // The subscribers at this moment, in subscription order: a raising calls exactly these, even
    // when one of them subscribes or unsubscribes others.
    std::vector<Handler> Snapshot() const {
        std::vector<Handler> out;
        out.reserve(handlers_.size());
        for (auto& h : handlers_) out.push_back(h.second);
        return out;
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextToken_ = 0;
};

}  // namespace TarnwickCore::StateMachine
