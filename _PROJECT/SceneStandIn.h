// A hub scene whose screen is not built yet: it only tells that it opened, so that the flows
// leading to it can be followed and tested.
#pragma once
#include "engine/core/Behaviour.h"

#include <string>

namespace Quendle::Container {

class SceneStandIn final : public Engine::Behaviour {
public:
    std::string sceneName;

    // Logs "Opened {sceneName}".
    void Awake() override;
};

}  // namespace Quendle::Container
