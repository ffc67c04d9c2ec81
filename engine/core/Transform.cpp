/*
 * Converts positions, z rotations and scales between local and world space by walking the parent
 * chain, and orders and searches children. World values are worked out from the local fields on
 * request and not cached, so moving a parent shows in its children at the next read. Towards the
 * world a point is scaled, rotated, then moved, from the object out to the root; the way back
 * undoes this for x and y from the root inwards.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// A zero scale has flattened the axis, so no local value can be recovered; 0 keeps infinities and
// NaN out of positions.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Transform* Transform::parent() const {
    auto* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled = Vector3::Scale(local, localScale_);
    Vector3 p = RotateZ(scaled, localRotationZ_) + localPosition_;
    if (auto* par = parent()) return par->TransformPoint(p);
    return p;
}

// The parent chain is undone first, then this object's own move, rotation and scale. With position
// (10, 0), no rotation and scale 2, world (12, 2) gives (2, 2) and then (1, 1).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = world;
    if (auto* par = parent()) inParent = par->InverseTransformPoint(world);
    Vector3 d = RotateZ(inParent - localPosition_, -localRotationZ_);
    return {SafeDiv(d.x, localScale_.x), SafeDiv(d.y, localScale_.y), d.z};
}

// Starts at the parent because the object's own scale and rotation do not move its origin.
Vector3 Transform::position() const {
    if (auto* par = parent()) return par->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    if (auto* par = parent()) {
        Vector3 local = par->InverseTransformPoint(world);
        // z is a draw-order value: keep it additive so a zero z scale cannot lose it.
        local.z = world.z - par->position().z;
        localPosition_ = local;
    } else {
        localPosition_ = world;
    }
}

float Transform::rotationZ() const {
    float r = localRotationZ_;
    for (auto* p = parent(); p; p = p->parent()) r += p->localRotationZ_;
    return r;
}

void Transform::SetRotationZ(float worldDegrees) {
    auto* p = parent();
    // Only the difference to the parent is stored: world 30 under a parent at 90 gives local -60.
    localRotationZ_ = worldDegrees - (p ? p->rotationZ() : 0.0f);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // A plain product per axis that leaves rotations between the levels out of account.
    for (auto* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}
int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }
Transform* Transform::GetChild(int index) const {
    auto& c = gameObject().children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    auto* o = &gameObject();
    const auto& list = o->parent() ? o->parent()->children() : o->scene()->GetRootGameObjects();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == o) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* o = &gameObject();
    if (!o->parent()) return;
    // Edits the parent's own vector in place, so a loop running over children() must not call
    // this.
    auto& list = const_cast<std::vector<GameObject*>&>(o->parent()->children());
    auto it = std::find(list.begin(), list.end(), o);
    if (it == list.end()) return;
    list.erase(it);
    if (index < 0) index = 0;
    // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C and then
    // gives B, C, A. The clamp is also what lets SetAsLastSibling pass a huge index.
    if (index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, o);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform& Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform&>(*t);
}

Transform* Transform::Find(const std::string& path) const {
    const GameObject* current = &gameObject();
    std::size_t start = 0;
    // Empty parts are skipped, so "a//b" and "a/b/" both reach b, and an empty path returns this
    // transform.
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const GameObject* next = nullptr;
            for (auto* c : current->children())
                if (!c->IsDestroyed() && c->name() == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            current = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return &current->transform();
}

}  // namespace Engine
