// Plain structs <-> JSON text. Bind a struct once, next to it and in its namespace:
//     struct Pivot { int learner_id = 0; int id = 0; };
//     QUENDLE_JSON_RECORD(Pivot, learner_id, id)
// Keys are the field names, written in the order given. Fields may be bool, whole numbers,
// float, double, enums (as numbers), std::string, Json::Raw, bound records, and std::vector,
// std::optional and std::map<std::string, ...> of those.
//
// Reading: a missing or null key keeps the field's default; extra keys are ignored; a value
// of the wrong type is ignored with a warning naming its key; unreadable text is a failure
// value. No exception reaches the caller. Writing: reals as their shortest round-trip text
// ("0.85", whole ones as "1.0"), non-finite reals as 0 with a warning, a none optional as null.
#pragma once
#include "engine/json/Binding.h"
#include "engine/json/Result.h"

#include <exception>
#include <string>
#include <string_view>

// Binds Type's fields (public members) for reading and writing. Used at namespace scope.
#define QUENDLE_JSON_RECORD(Type, ...) QUENDLE_JSON_DETAIL_VISITS(, Type, __VA_ARGS__)
// The same, used inside the class body, for records whose fields are private.
#define QUENDLE_JSON_FRIEND_RECORD(Type, ...) QUENDLE_JSON_DETAIL_VISITS(friend, Type, __VA_ARGS__)

namespace Engine::Json {

// Text -> value; a failure for empty or unreadable text (the message gives the position only,
// never a piece of the text, which may hold a secret).
Result<Value> Parse(std::string_view text);
// Value -> text, with the number forms above; pretty = four-space indents, one item a line.
std::string Dump(const Value& value, bool pretty = false);

// A bound record (or any supported field type) as a JSON value, e.g. to embed it in another.
template <typename T>
Value ToJsonValue(const T& record) {
    return Detail::Write(record, nullptr);
}

template <typename T>
std::string ToJson(const T& record, bool pretty = false) {
    return Dump(ToJsonValue(record), pretty);
}

// Reads into an existing record: only the keys present change.
template <typename T>
Result<void> FromJsonValueOverwrite(const Value& value, T& record) {
    try {
        if constexpr (Detail::BoundRecord<T> || Detail::IsStringMap<T>::value) {
            if (!value.is_object()) return Fail(std::string("JSON value is ") + value.type_name() + ", not an object");
        } else if constexpr (Detail::IsVector<T>::value) {
            if (!value.is_array()) return Fail(std::string("JSON value is ") + value.type_name() + ", not an array");
        }
        if (!Detail::Read(value, record, nullptr)) return Fail("JSON value has the wrong type");
        return Ok();
    } catch (const std::exception& e) {
        return Fail(std::string("JSON value could not be read: ") + e.what());
    }
}

template <typename T>
Result<T> FromJsonValue(const Value& value) {
    T record{};
    auto read = FromJsonValueOverwrite(value, record);
    if (!read) return Fail(read.Error());
    return record;
}

template <typename T>
Result<T> FromJson(std::string_view text) {
    auto value = Parse(text);
    if (!value) return Fail(value.Error());
    return FromJsonValue<T>(*value);
}

template <typename T>
Result<void> FromJsonOverwrite(std::string_view text, T& record) {
    auto value = Parse(text);
    if (!value) return Fail(value.Error());
    return FromJsonValueOverwrite(*value, record);
}

}  // namespace Engine::Json
