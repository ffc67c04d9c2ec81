// Clamping and grid snapping on any totally ordered type. For reals, "not a number" compares
// below every number, so clamping it gives the lower bound.
#pragma once
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace TarnwickCore::Extensions::NumericExtensions {

// Negative, zero or positive as a compares below, equal to or above b.
template <typename T>
int Compare(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        bool an = std::isnan(a), bn = std::isnan(b);
        if (an || bn) return an && bn ? 0 : (an ? -1 : 1);
    }
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <typename T>
T Clamp(T val, T min, T max) {
    if (Compare(val, min) < 0) return min;
    if (Compare(val, max) <= 0) return val;
    return max;
}
template <typename T>
T ClampLower(T val, T min) {
    return Compare(val, min) < 0 ? min : val;
}
template <typename T>
T ClampUpper(T val, T max) {
    return Compare(val, max) <= 0 ? val : max;
}

std::int32_t SnapTo(std::int32_t val, std::int32_t snapWidth, std::int32_t absoluteReference = 0);
float SnapTo(float val, float snapWidth, float absoluteReference = 0);

}  // namespace TarnwickCore::Extensions::NumericExtensions
