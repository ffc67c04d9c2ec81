// A decoration the tutorial hides while its video plays and shows again afterwards.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Quendle::SoundsAndSymbols {

class GumballDisabler final : public Engine::Behaviour {
public:
    void Disable() { gameObject().SetActive(false); }
    void Enable() { gameObject().SetActive(true); }
};

}  // namespace Quendle::SoundsAndSymbols
