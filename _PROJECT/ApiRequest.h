// A call to the back-end as the hub describes it (`ApiRequest`), and who hears its outcome
// (`NetworkListener`). Both lie outside any namespace, as the back-end client names them.
#pragma once
#include "_PROJECT/Enums.h"
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/Payloads.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/store/Secret.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace Quendle::Container {

// What an outcome carries: nothing, an answer record, or the request's own payload.
using ResponseData = std::variant<std::monostate, JsonObjects::UserData, JsonObjects::LevelScore,
                                  std::shared_ptr<JsonObjects::GameScoreData>,
                                  std::shared_ptr<JsonObjects::Stage2GameScore>, JsonObjects::StickerMap,
                                  LevelScoreDto, GameScoreDto, StickerDto>;

}  // namespace Quendle::Container

// Hears every outcome of a request, successful or not, with or without data. `message` is a
// status ("SUCCESS", "NETWORK_ERROR", "SERVER_ERROR", "INVALID_CREDENTIALS", "NULL_TOKEN") or,
// for a successful sign-in, the role. (The operation's spelling is the protocol's.)
class NetworkListener {
public:
    virtual ~NetworkListener() = default;
    virtual void DataRecieved(Quendle::Container::RequestTypes type, const std::string& message,
                              const Quendle::Container::ResponseData& data, bool success) = 0;
};

// A checked handle to a listener that is an engine object (a component): it reads as none once
// the component is destroyed, so an outcome that arrives after its scene is gone is dropped
// instead of reaching freed memory.
class ListenerRef {
public:
    ListenerRef() = default;
    ListenerRef(std::nullptr_t) {}
    template <typename T>
        requires std::derived_from<T, Engine::Object> && std::derived_from<T, NetworkListener>
    ListenerRef(T* listener)
        : object_(static_cast<Engine::Object*>(listener)), listener_(static_cast<NetworkListener*>(listener)) {}
    template <typename T>
        requires std::derived_from<T, Engine::Object> && std::derived_from<T, NetworkListener>
    ListenerRef(T& listener) : ListenerRef(&listener) {}

    // The listener while its object lives; none after.
    NetworkListener* Get() const { return object_.Get() ? listener_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const NetworkListener* other) const { return Get() == other; }
    bool operator==(const ListenerRef& other) const { return Get() == other.Get(); }

private:
    Engine::Ref<Engine::Object> object_;
    NetworkListener* listener_ = nullptr;
};

class ApiRequest {
public:
    // Set when the request is queued; unique among the stored entries and within a run.
    std::int64_t id = 0;
    ListenerRef listener;  // never stored in the queue file: a loaded entry has none
    Quendle::Container::RequestTypes type = Quendle::Container::RequestTypes::LOGIN;
    // Fixed by the back-end client when the request is made, never stored: the stage the user
    // played then (0 until made), and the token of the request's user then (for an upload that
    // outlives its user's sitting, and for retries whoever is signed in later).
    int madeOnStage = 0;
    Engine::Store::Secret madeWithToken;
    // The store's ticket of the queue write that keeps the upload (0: none); it is sent only
    // once that write is on disk.
    std::uint64_t keptByWrite = 0;

    ApiRequest() = default;
    ApiRequest(std::string username, Quendle::Container::RequestPayload requestData,
               Quendle::Container::RequestTypes type, ListenerRef listener);

    // The user the request belongs to.
    const std::string& Username() const { return username_; }
    const Quendle::Container::RequestPayload& RequestData() const { return requestData_; }
    // The payload when it is a T, else none.
    template <typename T>
    const T* Payload() const {
        return std::get_if<T>(&requestData_);
    }

private:
    friend struct Quendle::Container::PayloadCodec;
    std::string username_;
    Quendle::Container::RequestPayload requestData_;
};
