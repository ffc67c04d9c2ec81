// The clock step shared by the timed condition and the timed transition: adds the time of the
// chosen mode to a timer. The mode chooses the clock only, so a machine that steps every frame
// with a Physics-mode timer adds the fixed-step length once per frame.
#pragma once
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace TarnwickCore::StateMachine::Detail {

// Mode is an enumeration with Normal = 0, Physics = 1, Unscaled = 2. Any other stored value is
// reported, repaired to Normal, and adds nothing in this step.
template <typename Mode>
void AdvanceTimer(float& timer, Mode& mode) {
    auto& runtime = Engine::Runtime::Current();
    switch (static_cast<std::int32_t>(mode)) {
        case 0: timer += static_cast<float>(runtime.deltaTime()); break;
        case 1: timer += static_cast<float>(runtime.fixedDeltaTime()); break;
        case 2: timer += static_cast<float>(runtime.unscaledDeltaTime()); break;
        default:
            Engine::Log::Error("Unsupported time mode. Falling back to normal time.");
            mode = Mode::Normal;
            break;
    }
}

}  // namespace TarnwickCore::StateMachine::Detail
