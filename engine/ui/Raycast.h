// Geometry and hit testing of the user-interface layer. Canvas world space is screen pixels, so
// a rect's world rectangle is where it is on screen: built from the object's world position,
// its size and pivot, and its world (lossy) scale. Rotation is ignored.
//
// Hit candidates: graphics (images, text labels) with raycastTarget on and the component
// enabled, on an object active in the hierarchy and not marked for destruction, under canvases
// that are all enabled, with no group at or above turning blocksRaycasts off or fading it out
// (alpha 0; a graphic's own colour alpha does not matter). A rect mask at or above (RectMask.h)
// limits where a candidate is hit. The top-most candidate wins: higher sorting layer, then higher sorting order of its
// canvas, then later in a depth-first walk of the scenes (load order, the persistent scene
// last), so a later sibling is above an earlier one.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Engine::Ui {

class Canvas;
class Graphic;

struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vector2 center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    // Edges included.
    bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// The object's rectangle in world space (= screen pixels on a canvas).
Rect WorldRect(const Transform& transform);
// The centre of the object's rectangle on screen.
Vector2 ScreenCenter(const GameObject& object);
// Screen pixels <-> local units of the canvas object (its scale factor undone).
Vector2 ScreenToCanvas(const Canvas& canvas, Vector2 screen);
Vector2 CanvasToScreen(const Canvas& canvas, Vector2 local);

struct RaycastHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;  // position in the depth-first walk
};

// Every candidate under the point, top-most first.
std::vector<RaycastHit> RaycastAll(Vector2 screen);
// The top-most candidate's object under the point; none when nothing is hit.
GameObject* RaycastTop(Vector2 screen);

// The first object at or above `from` with an enabled, live component implementing T.
template <typename T>
GameObject* FindHandler(GameObject* from);
// The enabled, live components of the object implementing T, in component order.
template <typename T>
std::vector<T*> HandlersOn(GameObject& object);

// One line per object of every loaded scene, indented by depth: the name, "(inactive)", the
// graphic and group flags that decide hits, and what labels and input fields show (a password
// field shows only its mask).
std::string DumpHierarchy();

// ---------------------------------------------------------------- implementation

namespace Detail {
bool IsLiveEnabled(const Component& component);
}

template <typename T>
std::vector<T*> HandlersOn(GameObject& object) {
    std::vector<T*> out;
    if (object.IsMarkedForDestroy() || !object.activeInHierarchy()) return out;
    for (auto& c : object.components())
        if (auto* h = dynamic_cast<T*>(c.get()))
            if (Detail::IsLiveEnabled(*c)) out.push_back(h);
    return out;
}

template <typename T>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (!HandlersOn<T>(*o).empty()) return o;
    return nullptr;
}

}  // namespace Engine::Ui
