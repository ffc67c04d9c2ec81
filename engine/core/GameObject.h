// A scene object: name, tag, layer, activation, an ordered list of children and an ordered
// list of components (the transform first).
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

namespace Detail {
void OnComponentAdded(Component& component);
}

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an active root object in the active scene.
    static GameObject& Create(std::string name = "New Game Object");

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect inside the call: hooks of everything that becomes active or inactive run before
    // it returns. Setting the current value does nothing.
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    bool IsMarkedForDestroy() const { return marked_; }
    bool IsDestroyed() const { return destroyed_; }
    // The template key this object was made from, if any ("" otherwise).
    const std::string& templateKey() const { return templateKey_; }

    // Reparent; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Creates a child object (active) under this one.
    GameObject& CreateChild(std::string name);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        static_cast<Component&>(ref).object_ = this;
        components_.push_back(std::move(owned));
        Detail::OnComponentAdded(ref);
        return ref;
    }

    // First component whose class is T or derives from T; disabled components included.
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants pre-order; inactive objects only with includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self, then the nearest ancestor that has one.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Global finds over every loaded scene (the persistent scene last), active objects only,
    // objects marked for destruction left out. "A/B/C" finds an active A anywhere, then active
    // children by name; a leading "/" anchors A at a root; empty segments are ignored.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Runtime;
    friend class Scene;
    GameObject();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool marked_ = false;
    bool destroyed_ = false;
    std::string templateKey_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

template <typename T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const { return object_->GetComponents<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

}  // namespace Engine
