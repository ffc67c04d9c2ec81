/*
 * Sets a fixed orientation from the screen's shape in OnBegin; OnEnd switches to automatic
 * rotation on request, not to the orientation found at the start.
 */
#include "framework/state_machine/state_events/OnStateLockScreenOrientation.h"

#include "engine/core/Runtime.h"

namespace TarnwickCore::StateMachine::StateEvents {

void OnStateLockScreenOrientation::OnBegin(State*, State*) {
    auto& device = Engine::Runtime::Current().device();
    // The comparison is strict: 1080 by 1920 gives portrait, while a square screen takes the
    // landscape branch.
    if (!_ForceLandscape && device.screenWidth < device.screenHeight)
        device.orientation = Engine::ScreenOrientation::Portrait;
    else
        device.orientation = device.autorotateToLandscapeLeft ? Engine::ScreenOrientation::LandscapeLeft
                                                              : Engine::ScreenOrientation::LandscapeRight;
}

void OnStateLockScreenOrientation::OnEnd(State*, State*) {
    if (_ResetOnEnd) Engine::Runtime::Current().device().orientation = Engine::ScreenOrientation::AutoRotation;
}

}  // namespace TarnwickCore::StateMachine::StateEvents
