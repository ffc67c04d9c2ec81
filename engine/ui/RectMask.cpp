/*
 * Walks from an object up through its parents, narrowing one rectangle by each active mask, and
 * tests points against it.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

namespace Engine::Ui {

std::optional<Rect> ClipRect(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool masks = false;
        for (auto* mask : o->GetComponents<RectMask2D>()) masks = masks || mask->isActiveAndEnabled();
        if (!masks) continue;
        Rect r = WorldRect(o->transform());
        if (!clip) {
            clip = r;
            continue;
        }
        clip->xMin = std::max(clip->xMin, r.xMin);
        clip->yMin = std::max(clip->yMin, r.yMin);
        // The upper edge is held at or above the new lower one, so masks spanning 0..10 and 20..30
        // give 20..20, never a negative width.
        clip->xMax = std::max(clip->xMin, std::min(clip->xMax, r.xMax));
        clip->yMax = std::max(clip->yMin, std::min(clip->yMax, r.yMax));
    }
    return clip;
}

bool InsideClip(const GameObject& object, Vector2 screen) {
    auto clip = ClipRect(object);
    // Contains counts edges, so without the size tests an empty clip would still be hit on its own
    // line or point.
    return !clip || (clip->width() > 0 && clip->height() > 0 && clip->Contains(screen));
}

}  // namespace Engine::Ui
