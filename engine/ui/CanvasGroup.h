// A canvas group: alpha, interactability and hit blocking for a whole subtree. Alpha multiplies
// down the tree; interactable and blocksRaycasts are each ANDed down the tree. A group with
// ignoreParentGroups stops the walk at itself. A subtree faded out by its groups (alpha 0) is
// not there for the pointer: it takes no press and lets presses through to what is under it,
// whatever blocksRaycasts says. A graphic drawn transparent by its own colour is another thing:
// it still takes presses (an invisible catcher is meant to). A group that is not interactable
// still blocks the pointer; its controls only do not answer.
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
// The pointer can hit the object: the groups block raycasts and have not faded it out.
bool GroupsTakeHits(const GameObject& object);

}  // namespace Engine::Ui
