// Position, z rotation and scale of an object relative to its parent, plus the rectangle
// data of user-interface objects (size and pivot). The hierarchy itself lives on GameObject.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    // Rotation about z, in degrees (the only rotation a 2D scene needs).
    float localRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vector3 lossyScale() const;
    void Rotate(float degreesZ) { localRotationZ_ += degreesZ; }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    // World <-> local conversion through the parent chain (x and y scale only, so a zero z
    // scale never divides by zero).
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Hierarchy access, forwarded to the object.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform& root() const;
    // Relative find by name or "a/b/c" path among children, inactive ones included.
    Transform* Find(const std::string& path) const;

    // Rectangle of a user-interface object, in canvas units.
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

private:
    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    float localRotationZ_ = 0;
};

using RectTransform = Transform;

}  // namespace Engine
