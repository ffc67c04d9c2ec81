// A rectangular mask: the graphics at and below its object are drawn only inside its rect, and
// the pointer hits them only there (a reel's window, a scrolling strip). Masks nest: a graphic
// under two masks shows only where both rects overlap. A disabled mask, or one on an inactive
// object, clips nothing.
#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Raycast.h"

namespace Engine::Ui {

class RectMask2D final : public Behaviour {};

// The screen rectangle the object's graphics are clipped to: the overlap of the rects of the
// enabled masks at and above it; none when no mask applies. An empty overlap gives an empty
// rectangle, so nothing of the object is drawn or hit.
std::optional<Rect> ClipRect(const GameObject& object);

// Whether the screen point lies inside the object's clip rectangle (always, without a mask).
bool InsideClip(const GameObject& object, Vector2 screen);

}  // namespace Engine::Ui
