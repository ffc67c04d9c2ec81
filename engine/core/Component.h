// A component: a part attached to one scene object. Behaviours (with lifecycle hooks)
// derive from it; the transform is a component too.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // "<object name> (<full class name>)": the default text form of a component.
    std::string ToString() const;

    // Set between Destroy and the end of the frame: no further hooks but disable and destroy.
    bool IsMarkedForDestroy() const { return marked_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* object_ = nullptr;
    bool marked_ = false;
    bool destroyed_ = false;
};

}  // namespace Engine
