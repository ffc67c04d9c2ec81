// 2D physics: rigid bodies and colliders as components, simulated by Box2D in one world per
// scene on the engine's fixed step. Nothing outside this folder sees Box2D.
//
// Units and shapes. A world works in world coordinates (on a canvas: screen pixels) divided by
// Physics2D::unitsPerMeter, so canvas-sized bodies sit in the range Box2D is tuned for. A
// collider's size is given in its object's local units and multiplied by the object's world
// scale, read again at every step: a growing object pushes its neighbours away. Bodies never
// rotate and z is ignored (and kept).
//
// One fixed step of a world, in order:
//   1 what changed on the components and transforms is read: a transform that moved since the
//     world last wrote it teleports its body (its velocity is kept); a changed world scale or
//     collider setting rebuilds the collider's shape; mass, gravity scale and damping apply
//   2 one Box2D step (Physics2D::velocityIterations, positionIterations)
//   3 moving bodies write their positions back to their transforms
//   4 trigger contacts (below)
// At time scale 0 no fixed step runs, so nothing moves. Bodies and colliders join their
// scene's world when they become enabled and active, and leave it (with their contacts) at once
// when they are disabled, deactivated or destroyed.
//
// A collider attaches to a Rigidbody2D on its own object; a collider without one is static.
// Dynamic bodies collide with everything; kinematic and static ones only with dynamic ones.
//
// Trigger contacts. A pair of colliders is in contact while their shapes overlap, both are
// enabled on active objects, at least one is a trigger and at least one has a body (on any
// body type, static checkpoints against a kinematic marker included). When a contact begins,
// every enabled behaviour of the first collider's object gets OnTriggerEnter2D(second), then
// those of the second object get it with the first; pairs are delivered in the order of the
// colliders' creation. A contact is not repeated while it lasts; it begins again after the pair
// separates, or after either collider left the world (disabled) and came back. OnTriggerExit2D
// comes when an overlap ends between colliders that are both still in the world. Contacts are
// found in the fixed steps, which run before the frame's input: the contact of a move made by
// input in frame n arrives in a later frame, unless the caller asks the world for its contacts
// at once (PhysicsWorld::UpdateContacts).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class Scene;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Behaviour {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;  // of a dynamic body, whatever its colliders' sizes; at least a small positive value
    float gravityScale = 1;
    float linearDamping = 0;  // per second

    // World units per second. Before the body has joined its world, a set velocity is kept for it.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Whether the body has joined its scene's world.
    bool IsSimulated() const { return handle_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    void* handle_ = nullptr;  // the world's body
    Vector2 pendingVelocity_{};
    bool hasPendingVelocity_ = false;
};

class Collider2D : public Behaviour {
public:
    bool isTrigger = false;
    Vector2 offset{};  // local units, from the object's position
    float friction = 0.4f;
    float bounciness = 0;

    // The body the collider moves with, if its object has one in the world.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the collider's shape is in its world.
    bool IsSimulated() const { return handle_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    void* handle_ = nullptr;  // the world's record of the collider
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 50;  // local units, times the larger of the world scale's x and y
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size{100, 100};  // local units, times the world scale
    // Takes the size of the object's rectangle.
    void FitToRect();
};

// A line from pointA to pointB (local units): a wall or a floor.
class EdgeCollider2D final : public Collider2D {
public:
    Vector2 pointA{-50, 0};
    Vector2 pointB{50, 0};
};

// The physics of one scene.
class PhysicsWorld {
public:
    explicit PhysicsWorld(int sceneHandle);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int sceneHandle() const { return sceneHandle_; }
    // World units per second squared; new worlds take Physics2D::defaultGravity.
    Vector2 gravity() const;
    void SetGravity(Vector2 g);

    // One fixed step of this world (the engine runs it on every fixed step).
    void Step(double seconds);
    // Reads the transforms and settings now and delivers the trigger contacts that began or
    // ended, without moving anything: for callers that need a move's contact in the same frame.
    void UpdateContacts();

    int bodyCount() const;
    int colliderCount() const;
    // Pairs of colliders in trigger contact, in delivery order.
    std::vector<std::pair<Collider2D*, Collider2D*>> TriggerContacts() const;
    // Whether the two colliders' shapes overlap now (as last read).
    bool Overlaps(const Collider2D& a, const Collider2D& b) const;

    // Internal: components join and leave.
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    bool Empty() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int sceneHandle_;
};

namespace Physics2D {
// World coordinates per Box2D metre.
inline constexpr float unitsPerMeter = 100;
inline int velocityIterations = 8;
inline int positionIterations = 3;
// The gravity a new world starts with: 9.81 m/s^2 downward.
inline Vector2 defaultGravity{0, -9.81f * unitsPerMeter};
// The world of a scene of the current runtime; none when nothing physical lives in it.
PhysicsWorld* WorldOf(const Scene& scene);
}  // namespace Physics2D

}  // namespace Engine
