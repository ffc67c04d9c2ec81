// A slider's value between minValue and maxValue (0..1 by default), clamped, with a change event.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/ValueEvent.h"

namespace Engine::Ui {

class Slider final : public Behaviour {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    ValueEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); onValueChanged follows when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

private:
    float Clamp(float v) const;
    float value_ = 0;
};

}  // namespace Engine::Ui
