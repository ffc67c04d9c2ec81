// Copies of vectors with one component replaced, projection onto a segment and distance tests.
#pragma once
#include "engine/core/Math.h"

namespace TarnwickCore::Extensions::VectorExtensions {

inline Engine::Vector3 SetX(Engine::Vector3 v, float x) { return {x, v.y, v.z}; }
inline Engine::Vector3 SetY(Engine::Vector3 v, float y) { return {v.x, y, v.z}; }
inline Engine::Vector3 SetZ(Engine::Vector3 v, float z) { return {v.x, v.y, z}; }
inline Engine::Vector2 SetX(Engine::Vector2 v, float x) { return {x, v.y}; }
inline Engine::Vector2 SetY(Engine::Vector2 v, float y) { return {v.x, y}; }

// dot(v - a, b - a) / dot(b - a, b - a), limited to 0..1; not a number when a equals b.
float InverseLerp(Engine::Vector3 v, Engine::Vector3 a, Engine::Vector3 b);
float InverseLerp(Engine::Vector2 v, Engine::Vector2 a, Engine::Vector2 b);

inline bool IsWithinDistanceFrom(Engine::Vector3 v, Engine::Vector3 position, float distance) {
    return Engine::Vector3::Distance(v, position) <= distance;
}
inline bool IsWithinDistanceFrom(Engine::Vector2 v, Engine::Vector2 position, float distance) {
    return Engine::Vector2::Distance(v, position) <= distance;
}

}  // namespace TarnwickCore::Extensions::VectorExtensions
