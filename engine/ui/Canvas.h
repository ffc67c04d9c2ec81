// A canvas: the root of a user-interface tree. Its object's world space is screen pixels
// (origin bottom left, y up); the scale factor s makes one canvas unit s pixels, by scaling the
// canvas object. A nested canvas draws with its parent unless it overrides the sorting.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine::Ui {

class Canvas final : public Behaviour {
public:
    // Canvas units x scaleFactor = pixels. Setting it on a root canvas scales the canvas object.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s);

    // A nested canvas with overrideSorting sorts by its own layer and order; otherwise it sorts
    // with the canvas above it.
    bool overrideSorting = false;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The canvas whose layer and order decide this canvas's drawing place.
    const Canvas& SortingCanvas() const;

private:
    float scaleFactor_ = 1;
};

// The ordered registry of sorting layers: later layers draw above earlier ones. "Default" is
// always first. Unknown names sort as "Default".
namespace SortingLayers {
void Add(const std::string& name);
int IndexOf(const std::string& name);
const std::vector<std::string>& All();
void Reset();  // back to "Default" only
}  // namespace SortingLayers

// The nearest canvas at or above the object, enabled or not; none outside a canvas.
Canvas* CanvasOf(const GameObject& object);
// True when every canvas at or above the object is enabled and there is at least one.
bool OnEnabledCanvas(const GameObject& object);

}  // namespace Engine::Ui
