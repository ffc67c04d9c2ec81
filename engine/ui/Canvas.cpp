/*
 * Answers questions about canvases by walking up the parent chain, and keeps the process-wide list
 * of sorting layers. Nothing is cached, so reparenting an object or toggling a canvas shows in the
 * next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine::Ui {

void Canvas::SetScaleFactor(float s) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative values;
    // the old factor then stays.
    if (!(s > 0)) return;
    scaleFactor_ = s;
    // A nested canvas just stores the factor, since it already inherits the scale of the root
    // object.
    if (isRootCanvas()) transform().SetLocalScale({s, s, 1});
}

bool Canvas::isRootCanvas() const {
    for (auto* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* top = this;
    for (auto* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) top = c;
    return *top;
}

// The walk starts at this canvas itself. A plain canvas inside a popup canvas that overrides
// sorting therefore resolves to the popup, not to the root.
const Canvas& Canvas::SortingCanvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>())
            if (c->overrideSorting || c->isRootCanvas()) return *c;
    return *this;
}

namespace SortingLayers {
namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
}  // namespace

void Add(const std::string& name) {
    auto& l = Layers();
    if (std::find(l.begin(), l.end(), name) == l.end()) l.push_back(name);
}
int IndexOf(const std::string& name) {
    auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    // Index 0 is "Default" because the list starts with it and Add only appends.
    return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}
const std::vector<std::string>& All() { return Layers(); }
void Reset() { Layers().assign(1, "Default"); }
}  // namespace SortingLayers

Canvas* CanvasOf(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

bool OnEnabledCanvas(const GameObject& object) {
    bool any = false;
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto* c : o->GetComponents<Canvas>()) {
            if (!c->enabled()) return false;
            any = true;
        }
    return any;
}

}  // namespace Engine::Ui
