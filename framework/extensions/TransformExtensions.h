// Hierarchy helpers on transforms: paths for diagnostics, depth-first search by name, and
// clearing an object's children.
#pragma once
#include <string>

#include "engine/core/Transform.h"

namespace TarnwickCore::Extensions::TransformExtensions {

// World position of t plus direction × distance (the direction is not normalised).
Engine::Vector3 LookAhead(const Engine::Transform& t, Engine::Vector3 direction, float distance);
// Copies the world position, then the world rotation, of reference onto t.
void SetPositionAndRotation(Engine::Transform& t, const Engine::Transform& reference);
// Names from the root down to t joined by "/" (no leading separator, no scene name).
std::string PathInHierarchy(const Engine::Transform& t);
// The first descendant named name, depth-first over children in order; parent itself not tested.
Engine::Transform* FindRecursively(const Engine::Transform& parent, const std::string& name);
// Destroys (at the end of the frame) every direct child, from the last to the first.
void DestroyChildren(Engine::Transform& parent);

}  // namespace TarnwickCore::Extensions::TransformExtensions
