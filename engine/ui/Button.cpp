/*
 * Gates clicks at delivery time: OnPointerClick asks IsInteractable afresh for each click, so a
 * button already marked for destruction no longer invokes its listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Engine::Ui {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !IsMarkedForDestroy() && GroupsAllowInteraction(gameObject());
}

Image* Button::image() const { return GetComponent<Image>(); }

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace Engine::Ui
