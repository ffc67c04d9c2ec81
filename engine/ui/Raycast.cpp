/*
 * Finds the graphics under a screen point and prints the object tree as text. Walk feeds both
 * jobs: RaycastAll numbers the active objects it visits, keeps those that pass the canvas, group,
 * rectangle and clip tests, and sorts them, while DumpHierarchy writes a line per object. The
 * order of the walk settles ties between equal sorting keys, so changing it changes which object
 * takes a click. Nothing is kept between calls; each one walks the scenes again.
 */
#include "engine/ui/Raycast.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace Engine::Ui {

bool Detail::IsLiveEnabled(const Component& component) {
    if (component.IsMarkedForDestroy()) return false;
    // A component that is not a Behaviour is judged by its destruction mark alone.
    if (auto* b = dynamic_cast<const Behaviour*>(&component)) return b->isActiveAndEnabled();
    return true;
}

Rect WorldRect(const Transform& t) {
    Vector3 p = t.position();
    Vector3 s = t.lossyScale();
    float w = t.sizeDelta.x * s.x, h = t.sizeDelta.y * s.y;
    float x0 = p.x - t.pivot.x * w, y0 = p.y - t.pivot.y * h;
    float x1 = x0 + w, y1 = y0 + h;
    // A negative scale swaps the edges, and Contains needs min below max. With p.x 100, pivot 0.5,
    // width 40 and scale -1, w is -40, x0 is 120 and x1 is 80; the result spans 80..120.
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Vector2 ScreenCenter(const GameObject& object) { return WorldRect(object.transform()).center(); }

Vector2 ScreenToCanvas(const Canvas& canvas, Vector2 screen) {
    return static_cast<Vector2>(canvas.transform().InverseTransformPoint(Vector3(screen)));
}
Vector2 CanvasToScreen(const Canvas& canvas, Vector2 local) {
    return static_cast<Vector2>(canvas.transform().TransformPoint(Vector3(local)));
}

namespace {
// Visits the objects of every loaded scene depth-first (scenes in load order, the persistent
// scene last), skipping inactive subtrees unless asked.
void Walk(const std::function<void(GameObject&, int depth)>& visit, bool includeInactive) {
    Runtime& rt = Runtime::Current();
    std::function<void(GameObject&, int)> rec = [&](GameObject& o, int depth) {
        // Objects marked for destruction but not yet destroyed still reach the visitor, so each
        // caller handles the mark itself.
        if (o.IsDestroyed() || (!includeInactive && !o.activeInHierarchy())) return;
        visit(o, depth);
        for (auto* c : o.children()) rec(*c, depth + 1);
    };
    for (auto& scene : rt.LoadedScenes())
        for (auto* r : scene->GetRootGameObjects()) rec(*r, 0);
    for (auto* r : rt.PersistentScene().GetRootGameObjects()) rec(*r, 0);
}

Graphic* HitGraphic(GameObject& o) {
    // The first live raycast target in component order stands for the object, so an object gives
    // at most one hit.
    for (auto* g : o.GetComponents<Graphic>())
        if (g->raycastTarget && Detail::IsLiveEnabled(*g)) return g;
    return nullptr;
}
}  // namespace

std::vector<RaycastHit> RaycastAll(Vector2 screen) {
    std::vector<RaycastHit> hits;
    int order = 0;
    Walk([&](GameObject& o, int) {
        // Counted before any test, so the index is the place in the walk and not in the list of
        // hits.
        int index = order++;
        if (o.IsMarkedForDestroy()) return;
        Graphic* g = HitGraphic(o);
        // The canvas test has to stay ahead of the dereference of CanvasOf(o) below.
        if (!g || !OnEnabledCanvas(o) || !GroupsTakeHits(o)) return;
        if (!WorldRect(o.transform()).Contains(screen)) return;
        if (!InsideClip(o, screen)) return;
        const Canvas& sorting = CanvasOf(o)->SortingCanvas();
        hits.push_back({&o, g, SortingLayers::IndexOf(sorting.sortingLayerName), sorting.sortingOrder, index});
    }, false);
    // All three keys sort downwards. Hits given as layer, order, depth of (0, 5, 2), (0, 5, 9) and
    // (1, 0, 1) come out with depths 1, 9, 2.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

GameObject* RaycastTop(Vector2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().object;
}

std::string DumpHierarchy() {
    std::ostringstream out;
    Walk([&](GameObject& o, int depth) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
        if (!o.activeInHierarchy()) out << " (inactive)";
        if (o.IsMarkedForDestroy()) out << " (destroyed)";
        for (auto* c : o.GetComponents<Canvas>()) out << (c->enabled() ? " [canvas]" : " [canvas off]");
        // These are the group's own settings, not the combined effect of the groups above it.
        for (auto* g : o.GetComponents<CanvasGroup>()) {
            out << " [group alpha " << ToText(g->alpha);
            if (!g->interactable) out << ", not interactable";
            if (!g->blocksRaycasts) out << ", no hits";
            out << "]";
        }
        if (auto* b = o.GetComponent<Button>()) out << (b->IsInteractable() ? " [button]" : " [button off]");
        if (auto* i = o.GetComponent<Image>()) {
            out << " [image";
            if (i->HasSprite()) out << " " << i->spriteName();
            if (!i->enabled()) out << ", off";
            if (!i->raycastTarget) out << ", no hits";
            out << "]";
        }
        // The field is asked first and through displayText, so the raw text of a password is not
        // printed.
        if (auto* f = o.GetComponent<InputField>())
            out << " [field \"" << f->displayText() << "\"]";
        else if (auto* t = o.GetComponent<Text>())
            out << " \"" << t->text() << "\"";
        out << "\n";
    }, true);
    return out.str();
}

}  // namespace Engine::Ui
