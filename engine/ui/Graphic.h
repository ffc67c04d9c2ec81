// What a canvas draws: the base of images and text labels. A graphic with raycastTarget set is
// what the pointer hits; its rectangle is its object's rect (size and pivot).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine::Ui {

class Graphic : public Behaviour {
public:
    Color color{};
    bool raycastTarget = true;

protected:
    Graphic() = default;
};

}  // namespace Engine::Ui
