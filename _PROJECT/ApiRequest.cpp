/*
 * Moves the parts, taken by value, into the request and leaves its id at 0 until queueing.
 */
#include "_PROJECT/ApiRequest.h"

#include <utility>

ApiRequest::ApiRequest(std::string username, Quendle::Container::RequestPayload requestData,
                       Quendle::Container::RequestTypes type_, ListenerRef listener_)
    : listener(std::move(listener_)), type(type_), username_(std::move(username)), requestData_(std::move(requestData)) {}
