/*
 * Folds the canvas groups at and above an object into one answer by a shared upward walk: each
 * query passes a visitor that updates a local result and may end the walk early, so with no
 * enabled group the result stays at its start value, 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine::Ui {

namespace {
// Visits the enabled groups from the object upwards until one ignores its parents; the visitor
// returns false to stop early.
template <typename F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            // Acted on only after the loop, so the other groups on the same object still count.
            stop |= g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float EffectiveAlpha(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool GroupsAllowInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool GroupsBlockRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

bool GroupsTakeHits(const GameObject& object) {
    bool blocks = true;
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Alphas 0.5 and 0 give 0 and end the walk, as no factor further up can undo a zero.
        a *= g.alpha;
        blocks = g.blocksRaycasts;
        return blocks && a > 0;
    });
    return blocks && a > 0;
}

}  // namespace Engine::Ui
