// Object helpers: diagnostic paths, layers over a subtree and messages to many objects.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"

namespace TarnwickCore::Extensions::GameObjectExtensions {

std::string PathInHierarchy(const Engine::GameObject& obj);
// Every descendant gets the layer; the parent's own layer stays.
void SetLayerRecursively(Engine::GameObject& parent, int layer);

// For each object in order, the engine's message send. Without options a receiver is not required.
void SendMessageToAll(const std::vector<Engine::GameObject*>& objects, const std::string& methodName);
void SendMessageToAll(const std::vector<Engine::GameObject*>& objects, const std::string& methodName,
                      Engine::SendMessageOptions options);
void SendMessageToAll(const std::vector<Engine::GameObject*>& objects, const std::string& methodName,
                      const Engine::Argument& value);
void SendMessageToAll(const std::vector<Engine::GameObject*>& objects, const std::string& methodName,
                      const Engine::Argument& value, Engine::SendMessageOptions options);

}  // namespace TarnwickCore::Extensions::GameObjectExtensions
