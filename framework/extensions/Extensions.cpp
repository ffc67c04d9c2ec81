/*
 * Snaps numbers to a grid, parses optional text, projects points onto segments, and walks or
 * changes object hierarchies. The functions are free and keep no state of their own; what they
 * change lives in the engine objects passed in. Within a group they build on one another: the
 * whole-number parsers go through one range-checked helper, and the shorter message overloads fill
 * in defaults and end in the last one. Destruction is deferred by the engine, so hierarchy code
 * has to expect children that are already marked as destroyed.
 */
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "framework/extensions/GameObjectExtensions.h"
#include "framework/extensions/NumericExtensions.h"
#include "framework/extensions/StringExtensions.h"
#include "framework/extensions/TransformExtensions.h"
#include "framework/extensions/VectorExtensions.h"

namespace TarnwickCore::Extensions {

namespace NumericExtensions {
std::int32_t SnapTo(std::int32_t val, std::int32_t snapWidth, std::int32_t absoluteReference) {
    if (snapWidth <= 0) return val;
    // Widened to 64 bits first, since a difference such as 2147483647 - (-1) does not fit in 32.
    std::int64_t diff = static_cast<std::int64_t>(val) - absoluteReference;
    std::int64_t q = diff / snapWidth;
    // Integer division cuts towards zero. For -3 with width 5 it gives 0, which would put the
    // lower grid point above the value; the step down to -1 gives lower -5 and upper 0. Exact
    // multiples such as -10 need no step.
    if (diff % snapWidth != 0 && diff < 0) --q;  // bring the quotient down towards minus infinity
    std::int64_t lower = absoluteReference + static_cast<std::int64_t>(snapWidth) * q;
    std::int64_t upper = lower + snapWidth;
    // The strict comparison sends ties to the lower point: with width 4, the value 2 lies 2 from
    // both 0 and 4 and becomes 0.
    return static_cast<std::int32_t>((upper - val) < (val - lower) ? upper : lower);
}
float SnapTo(float val, float snapWidth, float absoluteReference) {
    // Written as a negation so that a width that is not a number also returns val unchanged, as
    // zero and negative widths do.
    if (!(snapWidth > 0)) return val;
    // Floor already rounds towards minus infinity, so negatives need no correction here: -7.5 with
    // width 5 gives floor(-1.5) = -2 and a lower point of -10.
    float lower = absoluteReference + snapWidth * std::floor((val - absoluteReference) / snapWidth);
    float upper = lower + snapWidth;
    return (upper - val) < (val - lower) ? upper : lower;
}
}  // namespace NumericExtensions

namespace StringExtensions {
namespace {
// The caller's type sets the bounds, so a number too large for that type fails in the same way as
// malformed text, and absent text joins them as an empty result.
std::optional<std::int64_t> Whole(Text text, std::int64_t min, std::int64_t max) {
    if (!text) return std::nullopt;
    return Engine::ParseInteger(*text, min, max);
}
}  // namespace
std::int32_t ToShort(Text text, std::int16_t defaultValue) {
    auto v = Whole(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    // The bounds are those of a 16-bit integer although the result is returned as 32 bits, so
    // 40000 gives the default.
    return v ? static_cast<std::int32_t>(*v) : defaultValue;
}
std::int32_t ToInt(Text text, std::int32_t defaultValue) {
    auto v = Whole(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return v ? static_cast<std::int32_t>(*v) : defaultValue;
}
std::int64_t ToLong(Text text, std::int64_t defaultValue) {
    auto v = Whole(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    return v ? *v : defaultValue;
}
float ToFloat(Text text, float defaultValue) {
    if (!text) return defaultValue;
    auto v = Engine::ParseFloat(*text);
    return v ? *v : defaultValue;
}
double ToDouble(Text text, float defaultValue) {
    if (!text) return defaultValue;
    auto v = Engine::ParseReal(*text);
    // The default arrives as a float and is only widened here: 0.5f stays exact, but 0.1f does not
    // become the double 0.1.
    return v ? *v : static_cast<double>(defaultValue);
}
}  // namespace StringExtensions

namespace VectorExtensions {
namespace {
// A value that is not a number fails both comparisons and passes through, which lets InverseLerp
// report a segment of zero length.
float Clamp01(float v) {
    if (v < 0) return 0;
    if (v > 1) return 1;
    return v;
}
}  // namespace
float InverseLerp(Engine::Vector3 v, Engine::Vector3 a, Engine::Vector3 b) {
    Engine::Vector3 ab = b - a;
    // Only the part of v along ab counts. For v (4, 7, 0), a at the origin and b (10, 0, 0) this
    // is 40 / 100 = 0.4. When a equals b it is 0 / 0.
    return Clamp01(Engine::Vector3::Dot(v - a, ab) / Engine::Vector3::Dot(ab, ab));
}
float InverseLerp(Engine::Vector2 v, Engine::Vector2 a, Engine::Vector2 b) {
    Engine::Vector2 ab = b - a;
    return Clamp01(Engine::Vector2::Dot(v - a, ab) / Engine::Vector2::Dot(ab, ab));
}
}  // namespace VectorExtensions

namespace TransformExtensions {
Engine::Vector3 LookAhead(const Engine::Transform& t, Engine::Vector3 direction, float distance) {
    return t.position() + direction * distance;
}
void SetPositionAndRotation(Engine::Transform& t, const Engine::Transform& reference) {
    t.SetPosition(reference.position());
    t.SetRotationZ(reference.rotationZ());
}
std::string PathInHierarchy(const Engine::Transform& t) {
    std::string path = t.gameObject().name();
    // Starts from the object's own name and puts each ancestor in front, ending at the root, which
    // has no parent.
    for (auto* p = t.gameObject().parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}
Engine::Transform* FindRecursively(const Engine::Transform& parent, const std::string& name) {
    for (auto* child : parent.gameObject().children()) {
        // Destroyed children stay listed until the frame ends, so they are skipped together with
        // everything below them.
        if (child->IsDestroyed()) continue;
        if (child->name() == name) return &child->transform();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct child further on.
        if (auto* found = FindRecursively(child->transform(), name)) return found;
    }
    return nullptr;
}
void DestroyChildren(Engine::Transform& parent) {
    auto children = parent.gameObject().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) Engine::Destroy(*it);
}
}  // namespace TransformExtensions

namespace GameObjectExtensions {
std::string PathInHierarchy(const Engine::GameObject& obj) { return TransformExtensions::PathInHierarchy(obj.transform()); }
void SetLayerRecursively(Engine::GameObject& parent, int layer) {
    // The recursion ends at objects without children. Unlike FindRecursively, it does not skip
    // children that are waiting for destruction.
    for (auto* child : parent.children()) {
        child->SetLayer(layer);
        SetLayerRecursively(*child, layer);
    }
}
void SendMessageToAll(const std::vector<Engine::GameObject*>& objects, const std::string& methodName) {
    SendMessageToAll(objects, methodName, Engine::Argument{}, Engine::SendMessageOptions::DontRequireReceiver);
}
void SendMessageToAll(const std::vector<Engine::GameObject*>& objects, const std::string& methodName,
                      Engine::SendMessageOptions options) {
    SendMessageToAll(objects, methodName, Engine::Argument{}, options);
}
void SendMessageToAll(const std::vector<Engine::GameObject*>& objects, const std::string& methodName,
                      const Engine::Argument& value) {
    SendMessageToAll(objects, methodName, value, Engine::SendMessageOptions::DontRequireReceiver);
}
void SendMessageToAll(const std::vector<Engine::GameObject*>& objects, const std::string& methodName,
                      const Engine::Argument& value, Engine::SendMessageOptions options) {
    // Handles to all the objects are taken before the first send, because a receiver may destroy
    // objects later in the list. Such an object then reads as null and is passed over.
    std::vector<Engine::Ref<Engine::GameObject>> refs(objects.begin(), objects.end());
    for (auto& r : refs)
        if (auto* o = r.Get()) Engine::SendMessage(*o, methodName, value, options);
}
}  // namespace GameObjectExtensions

}  // namespace TarnwickCore::Extensions
