// A push button. A click reaches onClick (bound operations, then run-time listeners) only when
// the button is active, enabled and interactable and no canvas group above it turns
// interaction off. A button that does not take clicks still blocks the pointer through its image.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Messages.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::Ui {

class Image;

class Button final : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;
    CallbackList onClick;

    bool IsInteractable() const;
    // The image on the button's own object (what a tint would change), or none.
    Image* image() const;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Engine::Ui
