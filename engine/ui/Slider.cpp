/*
 * Keeps a slider's value in range: both setters go through Clamp, and SetValue also notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Engine::Ui {

float Slider::Clamp(float v) const {
    // The limits may be given in reverse; std::clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through clamp and, equal to nothing, notify each time.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float v = Clamp(value);
    if (v == value_) return;
    // Stored before the event, so listeners reading value() see the new one.
    value_ = v;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamp(value); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

}  // namespace Engine::Ui
