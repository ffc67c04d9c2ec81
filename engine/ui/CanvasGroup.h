// A canvas group: alpha, interactability and hit blocking for a whole subtree. Alpha multiplies
// down the tree; interactable and blocksRaycasts are each ANDed down the tree. A group with
// ignoreParentGroups stops the walk at itself. Alpha does not stop hits: an invisible group
// (alpha 0) still blocks the pointer unless blocksRaycasts is off.
#pragma once
#include "engine/core/Behaviour.h"

namespace Engine::Ui {

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The effects of the enabled groups at and above an object.
float EffectiveAlpha(const GameObject& object);
bool GroupsAllowInteraction(const GameObject& object);
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace Engine::Ui
