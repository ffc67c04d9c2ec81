// A value or the text of why there is none: what engine operations that can fail return
// instead of throwing (JSON reading, files, secrets).
#pragma once
#include <string>
#include <utility>
#include <variant>

namespace Engine {

// The failure side of a result; made with Fail("why").
struct Failure {
    std::string text;
};
inline Failure Fail(std::string text) { return Failure{std::move(text)}; }

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.text)) {}

    bool HasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    // The value; only when HasValue() (otherwise std::bad_variant_access: a caller's bug).
    T& Value() & { return std::get<0>(state_); }
    const T& Value() const& { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    T ValueOr(T fallback) const& { return HasValue() ? Value() : std::move(fallback); }
    T ValueOr(T fallback) && { return HasValue() ? std::move(*this).Value() : std::move(fallback); }

    // Why there is no value; empty when there is one.
    const std::string& Error() const {
        static const std::string none;
        return HasValue() ? none : std::get<1>(state_);
    }

private:
    std::variant<T, std::string> state_;
};

// Success or the text of a failure.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.text)), failed_(true) {}

    bool HasValue() const { return !failed_; }
    explicit operator bool() const { return !failed_; }
    const std::string& Error() const { return error_; }

private:
    std::string error_;
    bool failed_ = false;
};

inline Result<void> Ok() { return {}; }

}  // namespace Engine
