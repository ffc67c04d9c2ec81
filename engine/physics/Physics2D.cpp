/*
 * Connects Rigidbody2D and Collider2D components to Box2D, with one world per scene and one
 * fixed-step system per runtime. Enabling a component finds or creates its world and adds a record
 * there, to which the component keeps a raw pointer until it is disabled. A step copies changed
 * settings and transforms into Box2D, simulates, writes moved bodies back to their transforms and
 * then reports trigger pairs that began or ended. Lengths are world units outside Box2D and metres
 * inside it. Emptied worlds are dropped, but not while their module is stepping.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Engine {

namespace {

// Box2D refuses shapes thinner than its slop; smaller ones are kept at this size (metres).
constexpr float kMinExtent = 2 * b2_linearSlop;
// Explicit masses are kept above zero, as a dynamic body needs one.
constexpr float kMinMass = 1e-4f;

// Positions, sizes, velocities and gravity must be converted on the way into Box2D and back. If
// unitsPerMeter were 100, 250 units would become 2.5 metres.
b2Vec2 ToMeters(Vector2 v) { return {v.x / Physics2D::unitsPerMeter, v.y / Physics2D::unitsPerMeter}; }
Vector2 ToUnits(b2Vec2 v) { return {v.x * Physics2D::unitsPerMeter, v.y * Physics2D::unitsPerMeter}; }
Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
bool Finite(float v) { return std::isfinite(v); }

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    // Reached only by a value outside the enumerators, which is then treated as dynamic.
    return b2_dynamicBody;
}

// Every world of one runtime and the fixed-step system that steps them.
struct Module {
    Runtime* runtime = nullptr;
    int systemId = 0;
    std::map<int, std::unique_ptr<PhysicsWorld>> worlds;  // by scene handle, so stepped in load order
    bool stepping = false;
};

// Modules are held by unique_ptr so that they keep their address when the vector grows; the step
// callback holds a raw pointer to its module.
std::vector<std::unique_ptr<Module>>& Modules() {
    static std::vector<std::unique_ptr<Module>> modules;
    return modules;
}

Module* FindModule(const Runtime* runtime) {
    for (auto& m : Modules())
        if (m->runtime == runtime) return m.get();
    return nullptr;
}

// Worlds left without components are dropped, and the system with the last of them; never in
// the middle of a step, where a callback may have emptied a world that is still being stepped.
void Prune(Module* module) {
    if (!module || module->stepping) return;
    for (auto it = module->worlds.begin(); it != module->worlds.end();)
        it = it->second->Empty() ? module->worlds.erase(it) : std::next(it);
    if (!module->worlds.empty()) return;
    // The system is removed before its module is erased, since its callback would otherwise be
    // left with a pointer to freed memory.
    module->runtime->RemoveSystem(module->systemId);
    auto& all = Modules();
    all.erase(std::remove_if(all.begin(), all.end(), [module](auto& m) { return m.get() == module; }), all.end());
}

void StepWorlds(Module* module) {
    module->stepping = true;
    double dt = module->runtime->fixedDeltaTime();
    // Steps a snapshot of the worlds. A callback may enable a component in a new scene and so add
    // a world to the map; that one waits for the next step. The pointers stay valid because Prune
    // does nothing while stepping is set.
    std::vector<PhysicsWorld*> worlds;
    for (auto& [handle, world] : module->worlds) worlds.push_back(world.get());
    for (auto* world : worlds) world->Step(dt);
    module->stepping = false;
    // Collects the worlds that callbacks emptied. It has to be the last statement, as it may free
    // the module itself.
    Prune(module);
}

// The first component of a runtime also creates its module and registers the fixed step. Objects
// without a scene share the world under handle 0.
PhysicsWorld& WorldFor(GameObject& object) {
    Runtime& runtime = Runtime::Current();
    Module* module = FindModule(&runtime);
    if (!module) {
        auto owned = std::make_unique<Module>();
        module = owned.get();
        module->runtime = &runtime;
        module->systemId = runtime.AddSystem(FramePhase::FixedStep, [module] { StepWorlds(module); });
        Modules().push_back(std::move(owned));
    }
    Scene* scene = object.scene();
    int handle = scene ? scene->handle() : 0;
    auto& world = module->worlds[handle];
    if (!world) world = std::make_unique<PhysicsWorld>(handle);
    return *world;
}

// Called after a component has left. The world may be freed here, so the caller must not use it
// afterwards.
void ReleaseIfEmpty(PhysicsWorld* world) {
    if (!world->Empty()) return;
    for (auto& m : Modules())
        for (auto& [handle, w] : m->worlds)
            if (w.get() == world) {
                // Prune may erase from the map and the vector being walked, so the function
                // returns at once and does not touch the iterators again.
                Prune(m.get());
                return;
            }
}

// What a collider's shape is made from; a change rebuilds the shape.
struct ShapeKey {
    int kind = -1;  // 0 circle, 1 box, 2 edge
    // The meaning depends on the kind. A circle has its centre in a and b and its radius in c; a
    // box has its centre in a and b and half its width and height in c and d; an edge has its end
    // points in a, b and c, d.
    float a = 0, b = 0, c = 0, d = 0;  // world units relative to the object's position
    bool trigger = false;
    float friction = 0, bounciness = 0;
    bool operator==(const ShapeKey&) const = default;
};

// Reads the current world scale, so scaling an object changes the key and rebuilds its shape. The
// offset keeps the sign of the scale, which mirrors it, while radii and box sizes are made
// positive. Rotation plays no part.
ShapeKey KeyOf(const Collider2D& collider) {
    ShapeKey key;
    Vector3 scale = collider.transform().lossyScale();
    float sx = scale.x, sy = scale.y;
    Vector2 centre{collider.offset.x * sx, collider.offset.y * sy};
    if (auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
        key.kind = 0;
        key.a = centre.x;
        key.b = centre.y;
        // A circle cannot be stretched, so the larger axis wins: radius 0.5 under a scale of (2,
        // -3) gives 1.5.
        key.c = std::abs(circle->radius) * std::max(std::abs(sx), std::abs(sy));
    } else if (auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        key.kind = 1;
        key.a = centre.x;
        key.b = centre.y;
        // Box2D takes half extents: a width of 2 under a scale of -3 gives 3.
        key.c = std::abs(box->size.x * sx) / 2;
        key.d = std::abs(box->size.y * sy) / 2;
    } else if (auto* edge = dynamic_cast<const EdgeCollider2D*>(&collider)) {
        key.kind = 2;
        key.a = centre.x + edge->pointA.x * sx;
        key.b = centre.y + edge->pointA.y * sy;
        key.c = centre.x + edge->pointB.x * sx;
        key.d = centre.y + edge->pointB.y * sy;
    }
    key.trigger = collider.isTrigger;
    key.friction = collider.friction;
    key.bounciness = collider.bounciness;
    return key;
}

}  // namespace

// ---------------------------------------------------------------- the world

struct PhysicsWorld::Impl {
    // The settings here are the values last handed to Box2D. SyncBody compares them with the
    // component's fields and passes on only the differences. The b2Body belongs to the world; the
    // record just points at it.
    struct BodyRec {
        Rigidbody2D* rb = nullptr;
        b2Body* body = nullptr;
        RigidbodyType2D type = RigidbodyType2D::Dynamic;
        float mass = 0, gravityScale = 0, damping = 0;
        // The position, in world units, on which transform and body last agreed. A transform that
        // differs from it was moved from outside.
        Vector2 written{};
        // Set whenever Box2D may have recomputed the mass from the fixtures, so that ApplyMass
        // puts the component's own mass back.
        bool massDirty = true;
    };
    // After SyncCollider exactly one of host and ownStatic is set. The fixture may still be null,
    // when the collider's numbers are not finite or its kind is unknown.
    struct ColliderRec {
        Collider2D* collider = nullptr;
        std::int64_t id = 0;
        BodyRec* host = nullptr;       // the body of the collider's object, when it has one
        b2Body* ownStatic = nullptr;   // else a static body of its own
        Vector2 staticWritten{};
        b2Fixture* fixture = nullptr;
        ShapeKey key;
    };
    // Holds Refs rather than pointers, because a callback may destroy either collider while a copy
    // of the pair still waits for delivery.
    struct Contact {
        Ref<Collider2D> first, second;
    };
    using PairKey = std::pair<std::int64_t, std::int64_t>;

    b2World world{b2Vec2(Physics2D::defaultGravity.x / Physics2D::unitsPerMeter,
                         Physics2D::defaultGravity.y / Physics2D::unitsPerMeter)};
    std::vector<std::unique_ptr<BodyRec>> bodies;        // in joining order
    std::vector<std::unique_ptr<ColliderRec>> colliders;  // in joining order
    std::map<PairKey, Contact> contacts;                  // ordered by the colliders' creation

    ~Impl() {
        // The components outlive their records only when the world goes first (a runtime torn
        // down); they must not reach into it afterwards.
        for (auto& b : bodies) {
            b->rb->handle_ = nullptr;
            b->rb->world_ = nullptr;
        }
        for (auto& c : colliders) {
            c->collider->handle_ = nullptr;
            c->collider->world_ = nullptr;
        }
    }

    static ColliderRec* Rec(const Collider2D& c) { return static_cast<ColliderRec*>(c.handle_); }

    // Gives the object's body only if its Rigidbody2D has joined this very world. A disabled one
    // has no handle, so its colliders count as static.
    BodyRec* BodyOf(const GameObject& object, const PhysicsWorld* self) const {
        auto* rb = object.GetComponent<Rigidbody2D>();
        if (!rb || !rb->handle_ || rb->world_ != self) return nullptr;
        return static_cast<BodyRec*>(rb->handle_);
    }

    b2Body* MakeBody(b2BodyType type, Vector2 position) {
        b2BodyDef def;
        def.type = type;
        def.position = ToMeters(position);
        // Bodies never turn. Together with the zero angle passed to SetTransform this keeps shapes
        // axis-aligned, and nothing writes a rotation back.
        def.fixedRotation = true;
        return world.CreateBody(&def);
    }

    void DropFixture(ColliderRec& c) {
        if (c.fixture) c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        // Box2D recomputes a body's mass when a fixture goes, which would overwrite the mass set
        // on the component.
        if (c.host) c.host->massDirty = true;
    }

    void BuildFixture(ColliderRec& c) {
        b2Body* body = c.host ? c.host->body : c.ownStatic;
        const ShapeKey& k = c.key;
        // All three shapes are declared out here because the definition only points at one of
        // them; CreateFixture makes its own copy before they go out of scope.
        b2CircleShape circle;
        b2PolygonShape box;
        b2EdgeShape edge;
        b2FixtureDef def;
        if (k.kind == 0) {
            circle.m_p = ToMeters({k.a, k.b});
            circle.m_radius = std::max(k.c / Physics2D::unitsPerMeter, kMinExtent);
            def.shape = &circle;
        } else if (k.kind == 1) {
            box.SetAsBox(std::max(k.c / Physics2D::unitsPerMeter, kMinExtent),
                         std::max(k.d / Physics2D::unitsPerMeter, kMinExtent), ToMeters({k.a, k.b}), 0);
            def.shape = &box;
        } else if (k.kind == 2) {
            b2Vec2 a = ToMeters({k.a, k.b}), b = ToMeters({k.c, k.d});
            // Stretches an edge whose ends nearly coincide along x. Two ends at (1, 1) become (1,
            // 1) and (1 + kMinExtent, 1).
            if (b2DistanceSquared(a, b) < kMinExtent * kMinExtent) b.x = a.x + kMinExtent;
            edge.SetTwoSided(a, b);
            def.shape = &edge;
        } else {
            return;
        }
        // The mass that follows from this density does not last on a dynamic body, as ApplyMass
        // replaces it.
        def.density = 1;
        def.friction = k.friction;
        def.restitution = k.bounciness;
        def.isSensor = k.trigger;
        // Lets FindContacts get from a fixture to its record. The address holds because records
        // are owned through unique_ptr and do not move when the vector is reordered.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture = body->CreateFixture(&def);
        if (c.host) c.host->massDirty = true;
        body->SetAwake(true);
    }

    // Puts the collider on its object's body, or on a static body of its own, with its shape as
    // the object's scale and its settings now make it.
    void SyncCollider(ColliderRec& c, const PhysicsWorld* self) {
        BodyRec* host = BodyOf(c.collider->gameObject(), self);
        // The second half catches a collider without a body that is synced for the first time:
        // host and c.host are both null and so equal, yet it still needs its static body.
        bool rehost = host != c.host || (!host && !c.ownStatic);
        if (rehost) {
            DropFixture(c);
            if (c.ownStatic) {
                world.DestroyBody(c.ownStatic);
                c.ownStatic = nullptr;
            }
            c.host = host;
            if (!host) {
                Vector3 p = c.collider->transform().position();
                c.staticWritten = Flat(p);
                c.ownStatic = MakeBody(b2_staticBody, c.staticWritten);
            }
        }
        ShapeKey key = KeyOf(*c.collider);
        // With a NaN or infinite number the previous fixture stays in place. After a change of
        // body there is none to keep, and the missing fixture makes a later sync build it once the
        // numbers are finite.
        bool finite = Finite(key.a) && Finite(key.b) && Finite(key.c) && Finite(key.d);
        if (finite && (!c.fixture || rehost || !(key == c.key))) {
            DropFixture(c);
            c.key = key;
            BuildFixture(c);
        }
        if (c.ownStatic) {
            // Only a static body of its own follows the transform here; a hosted collider moves
            // with its body, which SyncBody has already placed.
            Vector2 p = Flat(c.collider->transform().position());
            if (p != c.staticWritten && Finite(p.x) && Finite(p.y)) {
                c.ownStatic->SetTransform(ToMeters(p), 0);
                c.staticWritten = p;
            }
        }
    }

    // Pushes only what changed, because each of these setters has side effects: changing the type
    // resets the mass, and waking a body every step would keep it from ever sleeping.
    void SyncBody(BodyRec& r) {
        Rigidbody2D& rb = *r.rb;
        if (rb.bodyType != r.type) {
            r.type = rb.bodyType;
            r.body->SetType(ToBox2D(r.type));
            r.massDirty = true;
            r.body->SetAwake(true);
        }
        if (rb.gravityScale != r.gravityScale) {
            r.gravityScale = rb.gravityScale;
            r.body->SetGravityScale(r.gravityScale);
            r.body->SetAwake(true);
        }
        if (rb.linearDamping != r.damping) {
            r.damping = rb.linearDamping;
            // Negative damping would speed a body up, so it is cut off at zero. The record keeps
            // the raw value, so the comparison above does not fire again each step.
            r.body->SetLinearDamping(std::max(0.0f, r.damping));
        }
        if (rb.mass != r.mass) {
            r.mass = rb.mass;
            r.massDirty = true;
        }
        Vector2 p = Flat(rb.transform().position());
        if (p != r.written && Finite(p.x) && Finite(p.y)) {
            // Moved by someone else since the last write-back: a teleport that keeps the velocity.
            r.body->SetTransform(ToMeters(p), 0);
            r.body->SetAwake(true);
            r.written = p;
        }
    }

    // Has to run after every fixture change and type change, since each makes Box2D compute the
    // mass anew. Static and kinematic bodies have no mass of their own, so for them only the flag
    // is cleared; a later change to dynamic sets it again.
    void ApplyMass(BodyRec& r) {
        if (!r.massDirty) return;
        r.massDirty = false;
        if (r.type != RigidbodyType2D::Dynamic) return;
        b2MassData data;
        // A mass of 0 or below becomes kMinMass, and a NaN or infinite one becomes 1.
        data.mass = Finite(r.mass) ? std::max(kMinMass, r.mass) : 1.0f;
        // The centre of mass stays at the object's position however its colliders are offset.
        data.center = b2Vec2(0, 0);
        data.I = 0;
        r.body->SetMassData(&data);
    }

    // The order matters: bodies take their type and place first, colliders then attach to them and
    // may mark their mass dirty, and the masses are settled last.
    void Sync(const PhysicsWorld* self) {
        for (auto& b : bodies) SyncBody(*b);
        for (auto& c : colliders) SyncCollider(*c, self);
        for (auto& b : bodies) ApplyMass(*b);
    }

    void WriteBack() {
        for (auto& b : bodies) {
            BodyRec& r = *b;
            if (r.type == RigidbodyType2D::Static || !r.body->IsAwake()) continue;
            Vector2 p = ToUnits(r.body->GetPosition());
            if (p == r.written) continue;
            Transform& t = r.rb->transform();
            // Box2D knows only x and y, so the depth the transform already has is kept.
            t.SetPosition({p.x, p.y, t.position().z});
            // What the transform holds after the round trip through its parents, so that only a
            // move made by someone else reads as a teleport.
            r.written = Flat(t.position());
        }
    }

    bool Live(const ColliderRec& c) const { return c.fixture != nullptr; }

    bool TestOverlap(const ColliderRec& a, const ColliderRec& b) const {
        if (!Live(a) || !Live(b)) return false;
        // Tests the exact shapes where the bodies stand now. Child index 0 is enough, as circles,
        // boxes and single edges have one child each.
        return b2TestOverlap(a.fixture->GetShape(), 0, b.fixture->GetShape(), 0, a.fixture->GetBody()->GetTransform(),
                             b.fixture->GetBody()->GetTransform());
    }

    // Builds the full set of touching pairs from scratch, each with at least one trigger in it.
    // Comparing it with the previous set is left to UpdateContacts.
    std::map<PairKey, Contact> FindContacts() {
        std::map<PairKey, Contact> found;
        struct Query final : b2QueryCallback {
            std::vector<b2Fixture*> hits;
            bool ReportFixture(b2Fixture* fixture) override {
                hits.push_back(fixture);
                return true;
            }
        };
        for (auto& t : colliders) {
            ColliderRec& trigger = *t;
            if (!Live(trigger) || !trigger.key.trigger) continue;
            Query query;
            // The query is only a coarse filter on bounding boxes, which Box2D enlarges a little;
            // TestOverlap below decides. Hits are collected first and judged after the query has
            // ended.
            world.QueryAABB(&query, trigger.fixture->GetAABB(0));
            for (b2Fixture* fixture : query.hits) {
                auto* other = reinterpret_cast<ColliderRec*>(fixture->GetUserData().pointer);
                // Colliders on the same body do not trigger each other.
                if (!other || other == &trigger || fixture->GetBody() == trigger.fixture->GetBody()) continue;
                if (!trigger.host && !other->host) continue;  // two static colliders never meet
                if (!TestOverlap(trigger, *other)) continue;
                // Ordering by id gives a pair one key whichever side finds it. Two triggers with
                // ids 7 and 12 find each other twice, both times as {7, 12}, and emplace ignores
                // the second.
                bool triggerFirst = trigger.id < other->id;
                ColliderRec& first = triggerFirst ? trigger : *other;
                ColliderRec& second = triggerFirst ? *other : trigger;
                found.emplace(PairKey{first.id, second.id}, Contact{Ref<Collider2D>(first.collider), Ref<Collider2D>(second.collider)});
            }
        }
        return found;
    }

    static void Send(Collider2D* self, Collider2D* other, bool enter) {
        if (!self || !other) return;
        // The list is fixed before the first call, and held by Ref, because a receiver may add,
        // remove or destroy components on the object.
        std::vector<Ref<Behaviour>> receivers;
        for (auto* b : self->gameObject().GetComponents<Behaviour>()) receivers.emplace_back(b);
        for (auto& ref : receivers) {
            Behaviour* b = ref.Get();
            // Checked anew for each receiver, since the one before may have disabled this
            // behaviour or destroyed the other collider.
            if (!b || b->IsMarkedForDestroy() || !b->isActiveAndEnabled() || !other->IsAlive()) continue;
            // An exception from one receiver is logged, so the remaining receivers and pairs still
            // get their calls.
            try {
                if (enter) b->OnTriggerEnter2D(*other);
                else b->OnTriggerExit2D(*other);
            } catch (const std::exception& e) {
                Log::Error(Format("Exception in {0}.{1}: {2}", b->TypeName(), enter ? "OnTriggerEnter2D" : "OnTriggerExit2D",
                                  e.what()));
            }
        }
    }

    void UpdateContacts() {
        auto found = FindContacts();
        std::vector<Contact> began, ended;
        for (auto& [key, contact] : found)
            if (!contacts.count(key)) began.push_back(contact);
        for (auto& [key, contact] : contacts)
            if (!found.count(key)) ended.push_back(contact);
        // The new set is stored before anything is sent. A collider that a receiver removes is
        // then erased from the current list by ForgetContactsOf, not from one about to be
        // replaced.
        contacts = std::move(found);
        // Receivers may disable or destroy colliders; those leave the world (and the contact
        // list) at once, and a pair whose collider is gone is not delivered.
        for (auto& c : began) {
            Send(c.first.Get(), c.second.Get(), true);
            Send(c.second.Get(), c.first.Get(), true);
        }
        for (auto& c : ended) {
            // These are copies that ForgetContactsOf does not reach, so a collider that left
            // during the enter calls above is caught here.
            if (!c.first || !c.second || !c.first->IsSimulated() || !c.second->IsSimulated()) continue;
            Send(c.first.Get(), c.second.Get(), false);
            Send(c.second.Get(), c.first.Get(), false);
        }
    }

    // A collider that leaves the world gets no exit call for its pairs. If it returns while still
    // overlapping, the pair counts as new and enter is sent again.
    void ForgetContactsOf(std::int64_t id) {
        for (auto it = contacts.begin(); it != contacts.end();)
            it = it->first.first == id || it->first.second == id ? contacts.erase(it) : std::next(it);
    }
};

PhysicsWorld::PhysicsWorld(int sceneHandle) : impl_(std::make_unique<Impl>()), sceneHandle_(sceneHandle) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector2 PhysicsWorld::gravity() const { return ToUnits(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 g) {
    impl_->world.SetGravity(ToMeters(g));
    // Sleeping bodies are not simulated and would hang in place under the new gravity.
    for (auto& b : impl_->bodies) b->body->SetAwake(true);
}

// Positions are written back before contacts are reported, so receivers see transforms that match
// the overlap they are told about. With zero or negative time the simulation is skipped, but moved
// transforms and contacts are still handled.
void PhysicsWorld::Step(double seconds) {
    auto& s = *impl_;
    s.Sync(this);
    if (seconds > 0)
        s.world.Step(static_cast<float>(seconds), Physics2D::velocityIterations, Physics2D::positionIterations);
    s.WriteBack();
    s.UpdateContacts();
}

// Refreshes the contacts without advancing time, for transforms moved by hand. Enter and exit
// calls are sent from inside this call.
void PhysicsWorld::UpdateContacts() {
    impl_->Sync(this);
    impl_->UpdateContacts();
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
bool PhysicsWorld::Empty() const { return impl_->bodies.empty() && impl_->colliders.empty(); }

std::vector<std::pair<Collider2D*, Collider2D*>> PhysicsWorld::TriggerContacts() const {
    std::vector<std::pair<Collider2D*, Collider2D*>> out;
    for (auto& [key, c] : impl_->contacts)
        if (c.first && c.second) out.emplace_back(c.first.Get(), c.second.Get());
    return out;
}

// Answers for the positions at the last sync; a transform moved since then is not seen yet.
// Colliders that are disabled or in another world never overlap.
bool PhysicsWorld::Overlaps(const Collider2D& a, const Collider2D& b) const {
    auto* ra = Impl::Rec(a);
    auto* rb = Impl::Rec(b);
    if (!ra || !rb || a.world_ != this || b.world_ != this) return false;
    return impl_->TestOverlap(*ra, *rb);
}

void PhysicsWorld::Add(Rigidbody2D& rb) {
    auto& s = *impl_;
    auto rec = std::make_unique<Impl::BodyRec>();
    rec->rb = &rb;
    rec->type = rb.bodyType;
    rec->gravityScale = rb.gravityScale;
    rec->damping = rb.linearDamping;
    rec->mass = rb.mass;
    Vector2 p = Flat(rb.transform().position());
    rec->written = p;
    rec->body = s.MakeBody(ToBox2D(rb.bodyType), p);
    rec->body->SetGravityScale(rb.gravityScale);
    rec->body->SetLinearDamping(std::max(0.0f, rb.linearDamping));
    // Set before the colliders are synced below, because BodyOf recognises a joined body by its
    // handle and world.
    rb.handle_ = rec.get();
    rb.world_ = this;
    // Takes over a velocity that was set while the component had no body, and uses it only once.
    if (rb.hasPendingVelocity_) {
        rec->body->SetLinearVelocity(ToMeters(rb.pendingVelocity_));
        rb.hasPendingVelocity_ = false;
    }
    s.bodies.push_back(std::move(rec));
    // Colliders of the object move from their static bodies onto this one.
    for (auto& c : s.colliders)
        if (&c->collider->gameObject() == &rb.gameObject()) s.SyncCollider(*c, this);
    // Needed at once, as the fixtures just moved over have given the body a mass computed from
    // their area.
    s.ApplyMass(*s.bodies.back());
}

void PhysicsWorld::Remove(Rigidbody2D& rb) {
    auto& s = *impl_;
    auto* rec = static_cast<Impl::BodyRec*>(rb.handle_);
    auto it = std::find_if(s.bodies.begin(), s.bodies.end(), [rec](auto& b) { return b.get() == rec; });
    if (it == s.bodies.end()) return;
    // Noted before the body goes, since destroying it frees its fixtures. Clearing both pointers
    // first keeps SyncCollider from touching a dead fixture or a freed record; it then finds no
    // host and gives each collider a static body.
    std::vector<Impl::ColliderRec*> hosted;
    for (auto& c : s.colliders)
        if (c->host == rec) {
            c->fixture = nullptr;  // destroyed with the body
            c->host = nullptr;
            hosted.push_back(c.get());
        }
    s.world.DestroyBody(rec->body);
    rb.handle_ = nullptr;
    rb.world_ = nullptr;
    s.bodies.erase(it);
    // Its colliders stay, as static ones.
    for (auto* c : hosted) s.SyncCollider(*c, this);
}

void PhysicsWorld::Add(Collider2D& collider) {
    auto& s = *impl_;
    auto rec = std::make_unique<Impl::ColliderRec>();
    rec->collider = &collider;
    rec->id = collider.GetInstanceID();
    collider.handle_ = rec.get();
    collider.world_ = this;
    // The unique_ptr is moved into the list below, but the record stays where it is, so this
    // pointer remains valid.
    auto* raw = rec.get();
    // Kept in creation order, which is the order contacts are delivered in.
    auto at = std::upper_bound(s.colliders.begin(), s.colliders.end(), raw->id,
                               [](std::int64_t id, const auto& c) { return id < c->id; });
    // Usually the end of the list, but a collider enabled late goes back to its place: id 5 lands
    // between 3 and 8.
    s.colliders.insert(at, std::move(rec));
    s.SyncCollider(*raw, this);
}

void PhysicsWorld::Remove(Collider2D& collider) {
    auto& s = *impl_;
    auto* rec = Impl::Rec(collider);
    auto it = std::find_if(s.colliders.begin(), s.colliders.end(), [rec](auto& c) { return c.get() == rec; });
    if (it == s.colliders.end()) return;
    // The fixture goes first, while its body still exists and before the record its user data
    // points to is erased.
    s.DropFixture(*rec);
    if (rec->ownStatic) s.world.DestroyBody(rec->ownStatic);
    s.ForgetContactsOf(rec->id);
    collider.handle_ = nullptr;
    collider.world_ = nullptr;
    s.colliders.erase(it);
}

// ---------------------------------------------------------------- components

void Rigidbody2D::OnEnable() { WorldFor(gameObject()).Add(*this); }

void Rigidbody2D::OnDisable() {
    // Null when the component never joined or its world was destroyed first, in which case nothing
    // is left to undo.
    if (!world_) return;
    // Remove clears world_, so the pointer is kept for the check that follows.
    PhysicsWorld* world = world_;
    world->Remove(*this);
    ReleaseIfEmpty(world);
}

// Reads the live body if there is one. Disabling does not save the velocity, so a body that was
// moving reads zero afterwards, unless a new one is set.
Vector2 Rigidbody2D::velocity() const {
    if (handle_) return ToUnits(static_cast<PhysicsWorld::Impl::BodyRec*>(handle_)->body->GetLinearVelocity());
    return hasPendingVelocity_ ? pendingVelocity_ : Vector2{};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!handle_) {
        pendingVelocity_ = v;
        hasPendingVelocity_ = true;
        return;
    }
    b2Body* body = static_cast<PhysicsWorld::Impl::BodyRec*>(handle_)->body;
    body->SetLinearVelocity(ToMeters(v));
    // A sleeping body would not move, whatever its velocity.
    body->SetAwake(true);
}

void Collider2D::OnEnable() { WorldFor(gameObject()).Add(*this); }

void Collider2D::OnDisable() {
    if (!world_) return;
    PhysicsWorld* world = world_;
    world->Remove(*this);
    ReleaseIfEmpty(world);
}

// Reflects the last sync, and is null for a collider that is disabled or stands on its own static
// body.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    auto* rec = PhysicsWorld::Impl::Rec(*this);
    return rec && rec->host ? rec->host->rb : nullptr;
}

void BoxCollider2D::FitToRect() { size = transform().sizeDelta; }

// Only looks the world up and never creates one, so a scene in which no component has been enabled
// gives null.
PhysicsWorld* Physics2D::WorldOf(const Scene& scene) {
    Module* module = FindModule(Runtime::CurrentOrNull());
    if (!module) return nullptr;
    auto it = module->worlds.find(scene.handle());
    return it == module->worlds.end() ? nullptr : it->second.get();
}

}  // namespace Engine
