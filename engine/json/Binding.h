// The machinery behind QUENDLE_JSON_RECORD: how each kind of field is read from and
// written to a JSON value. Callers use engine/json/Json.h; this header is included by it.
#pragma once
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::Json {

// A JSON value whose objects keep their keys in insertion order.
using Value = nlohmann::ordered_json;

// An opaque member: whatever JSON value the text held, kept and written back as it was.
struct Raw {
    Value value;
    bool operator==(const Raw& other) const { return value == other.value; }
};

namespace Detail {

// Where a value sits in the document, for warnings ("levels[2].scores"). Built on the
// stack while walking; turned into text only when a warning is written.
struct PathNode {
    const PathNode* parent = nullptr;
    const char* key = nullptr;  // null for an array position
    std::size_t index = 0;
};
std::string PathText(const PathNode* node);

void WarnWrongType(const PathNode* at, const Value& found, std::string_view expected);
void WarnOutOfRange(const PathNode* at);
void WarnNonFinite(const PathNode* at);

// The double whose shortest text is the float's shortest text (0.85f -> 0.85).
double FloatForJson(float value);

struct NoOpVisitor {
    template <typename F>
    void operator()(const char*, F&) const {}
};

template <typename T>
concept BoundRecord = requires(T& record, NoOpVisitor visitor) { QuendleJsonVisit(record, visitor); };

template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename E, typename C, typename A>
struct IsStringMap<std::map<std::string, E, C, A>> : std::true_type {};

template <typename T>
constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <typename T>
constexpr bool kSupported = std::is_same_v<T, bool> || kIsInteger<T> || std::is_floating_point_v<T> ||
                            std::is_enum_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, Raw> ||
                            BoundRecord<T> || IsVector<T>::value || IsOptional<T>::value || IsStringMap<T>::value;

template <typename I>
bool ReadInteger(const Value& json, I& out, const PathNode* at) {
    if (json.is_number_unsigned()) {
        auto v = json.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return WarnOutOfRange(at), false;
        out = static_cast<I>(v);
        return true;
    }
    if (json.is_number_integer()) {
        auto v = json.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<I>) {
            if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
                return WarnOutOfRange(at), false;
        } else {
            if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                return WarnOutOfRange(at), false;
        }
        out = static_cast<I>(v);
        return true;
    }
    if (json.is_number_float()) {
        // A whole real ("3.0") is an acceptable whole number; a fraction is not.
        double d = json.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return WarnWrongType(at, json, "whole number"), false;
        // 2^63 and 2^64 are exact doubles; the bounds are checked as doubles to avoid overflow.
        constexpr double kMax = std::is_unsigned_v<I> && sizeof(I) == 8 ? 18446744073709551616.0
                                : sizeof(I) == 8                         ? 9223372036854775808.0
                                                 : static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
        constexpr double kMin = static_cast<double>(std::numeric_limits<I>::min());
        if (d < kMin || d >= kMax) return WarnOutOfRange(at), false;
        out = static_cast<I>(d);
        return true;
    }
    WarnWrongType(at, json, "whole number");
    return false;
}

// Reads json into out; on a value of the wrong type it warns and leaves out unchanged.
// Records are read key by key, so only the keys present change (missing or null keys keep
// what the field held). Returns whether the value was taken.
template <typename T>
bool Read(const Value& json, T& out, const PathNode* at) {
    static_assert(kSupported<T>, "this field type has no JSON binding");
    if constexpr (std::is_same_v<T, Raw>) {
        out.value = json;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return WarnWrongType(at, json, "boolean"), false;
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        // Stored as its number; numbers without a named value are kept as they are.
        std::underlying_type_t<T> number{};
        if (!ReadInteger(json, number, at)) return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (kIsInteger<T>) {
        return ReadInteger(json, out, at);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return WarnWrongType(at, json, "number"), false;
        double d = json.get<double>();
        // Beyond the midpoint between the largest float and the next power of two a float
        // would round to infinity.
        constexpr double kFloatLimit = 0x1.ffffffp+127;
        if (std::is_same_v<T, float> && std::isfinite(d) && std::fabs(d) >= kFloatLimit)
            return WarnOutOfRange(at), false;
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return WarnWrongType(at, json, "string"), false;
        out = json.get<std::string>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type item = out ? *out : typename T::value_type{};
        if (!Read(json, item, at)) return false;
        out = std::move(item);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return WarnWrongType(at, json, "array"), false;
        // Every position is kept (rows are addressed by position): a null or wrong-typed
        // element becomes the element's default.
        T items;
        items.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            PathNode node{at, nullptr, i};
            if (!json[i].is_null()) Read(json[i], item, &node);
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) return WarnWrongType(at, json, "object"), false;
        T items;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.value().is_null()) continue;
            typename T::mapped_type item{};
            PathNode node{at, it.key().c_str(), 0};
            if (Read(it.value(), item, &node)) items.emplace(it.key(), std::move(item));
        }
        out = std::move(items);
        return true;
    } else {
        if (!json.is_object()) return WarnWrongType(at, json, "object"), false;
        QuendleJsonVisit(out, [&](const char* key, auto& field) {
            auto found = json.find(key);
            if (found == json.end() || found->is_null()) return;
            PathNode node{at, key, 0};
            Read(*found, field, &node);
        });
        return true;
    }
}

template <typename T>
Value Write(const T& in, const PathNode* at) {
    static_assert(kSupported<T>, "this field type has no JSON binding");
    if constexpr (std::is_same_v<T, Raw>) {
        return in.value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(in);
    } else if constexpr (std::is_enum_v<T>) {
        return Value(static_cast<std::underlying_type_t<T>>(in));
    } else if constexpr (kIsInteger<T>) {
        return Value(in);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Non-finite numbers have no JSON form; 0 keeps the document readable.
        if (!std::isfinite(in)) return WarnNonFinite(at), Value(0.0);
        if constexpr (std::is_same_v<T, float>)
            return Value(FloatForJson(in));
        else
            return Value(static_cast<double>(in));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Value(in);
    } else if constexpr (IsOptional<T>::value) {
        if (!in) return Value(nullptr);
        return Write(*in, at);
    } else if constexpr (IsVector<T>::value) {
        Value items = Value::array();
        std::size_t i = 0;
        for (const auto& item : in) {
            PathNode node{at, nullptr, i++};
            items.push_back(Write<typename T::value_type>(item, &node));
        }
        return items;
    } else if constexpr (IsStringMap<T>::value) {
        Value items = Value::object();
        for (const auto& [key, item] : in) {
            PathNode node{at, key.c_str(), 0};
            items[key] = Write(item, &node);
        }
        return items;
    } else {
        Value object = Value::object();
        QuendleJsonVisit(in, [&](const char* key, const auto& field) {
            PathNode node{at, key, 0};
            object[key] = Write(field, &node);
        });
        return object;
    }
}

}  // namespace Detail
}  // namespace Engine::Json

// One visit per field, in declared order, for QUENDLE_JSON_RECORD.
#define QUENDLE_JSON_DETAIL_PARENS ()
#define QUENDLE_JSON_DETAIL_EXPAND(...) \
    QUENDLE_JSON_DETAIL_EXPAND3(QUENDLE_JSON_DETAIL_EXPAND3(QUENDLE_JSON_DETAIL_EXPAND3(__VA_ARGS__)))
#define QUENDLE_JSON_DETAIL_EXPAND3(...) \
    QUENDLE_JSON_DETAIL_EXPAND2(QUENDLE_JSON_DETAIL_EXPAND2(QUENDLE_JSON_DETAIL_EXPAND2(__VA_ARGS__)))
#define QUENDLE_JSON_DETAIL_EXPAND2(...) \
    QUENDLE_JSON_DETAIL_EXPAND1(QUENDLE_JSON_DETAIL_EXPAND1(QUENDLE_JSON_DETAIL_EXPAND1(__VA_ARGS__)))
#define QUENDLE_JSON_DETAIL_EXPAND1(...) __VA_ARGS__
#define QUENDLE_JSON_DETAIL_FIELDS(...) \
    __VA_OPT__(QUENDLE_JSON_DETAIL_EXPAND(QUENDLE_JSON_DETAIL_FIELDS_STEP(__VA_ARGS__)))
#define QUENDLE_JSON_DETAIL_FIELDS_STEP(field, ...) \
    visit(#field, record.field);                     \
    __VA_OPT__(QUENDLE_JSON_DETAIL_FIELDS_AGAIN QUENDLE_JSON_DETAIL_PARENS(__VA_ARGS__))
#define QUENDLE_JSON_DETAIL_FIELDS_AGAIN() QUENDLE_JSON_DETAIL_FIELDS_STEP

#define QUENDLE_JSON_DETAIL_VISITS(prefix, Type, ...)                                                   \
    template <typename QuendleJsonVisitor>                                                              \
    prefix void QuendleJsonVisit([[maybe_unused]] Type& record, [[maybe_unused]] QuendleJsonVisitor&& visit) { \
        QUENDLE_JSON_DETAIL_FIELDS(__VA_ARGS__)                                                         \
    }                                                                                                   \
    template <typename QuendleJsonVisitor>                                                              \
    prefix void QuendleJsonVisit([[maybe_unused]] const Type& record,                                   \
                                 [[maybe_unused]] QuendleJsonVisitor&& visit) {                         \
        QUENDLE_JSON_DETAIL_FIELDS(__VA_ARGS__)                                                         \
    }
