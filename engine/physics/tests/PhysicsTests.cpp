// The 2D physics layer: motion on the fixed step, transform writes, sizes from the world scale,
// bodies joining and leaving with their objects, repeatable runs and trigger contacts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"

using namespace Engine;

namespace {

// Runs small scenes on a headless player and compares positions, velocities and contact messages
// with values worked out by hand. Googletest builds a new fixture for each test, so the player,
// its scene and its clock start anew. Tests create objects through the helpers, run some time or
// frames, then read back transforms and bodies. A derived fixture adds a journal that behaviours
// write contact messages into.
class PhysicsTest : public ::testing::Test {
protected:
    // The switch is static and outlives the fixture, so the destructor must turn it back on for
    // later tests.
    PhysicsTest() { Log::SetStderrEnabled(false); }
    ~PhysicsTest() override { Log::SetStderrEnabled(true); }

    HeadlessPlayer player;

    // Looks the world up on every call. Don't keep the pointer across frames: the world is dropped
    // once its last body and collider leave, and the result is then null.
    PhysicsWorld* World() { return Physics2D::WorldOf(*player.runtime().ActiveScene()); }

    GameObject& Ball(const std::string& name, Vector2 at, float radius = 20,
                     RigidbodyType2D type = RigidbodyType2D::Dynamic, float gravityScale = 1) {
        auto& o = GameObject::Create(name);
        o.transform().SetPosition({at.x, at.y, 0});
        auto& body = o.AddComponent<Rigidbody2D>();
        body.bodyType = type;
        body.gravityScale = gravityScale;
        o.AddComponent<CircleCollider2D>().radius = radius;
        return o;
    }

    // Without a Rigidbody2D the edge is static. The object's transform is left as created, so the
    // local end points are used as world coordinates.
    GameObject& Wall(const std::string& name, Vector2 a, Vector2 b) {
        auto& o = GameObject::Create(name);
        auto& edge = o.AddComponent<EdgeCollider2D>();
        edge.pointA = a;
        edge.pointB = b;
        return o;
    }

    static Vector2 At(const GameObject& o) {
        Vector3 p = o.transform().position();
        return {p.x, p.y};
    }
    // Dereferences without a check, so pass only objects that have a Rigidbody2D, not walls or
    // checkpoints.
    static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
};

TEST_F(PhysicsTest, BodiesFallByTheirGravityScaleOnTheFixedStepOnly) {
    struct Case {
        const char* name;
        float gravityScale;
    } cases[] = {{"falls", 1}, {"floats up at half gravity", -0.5f}, {"stays", 0}};
    // The cases share one player, so elapsed time is measured from each case's own start and the
    // ball is destroyed before the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ball = Ball(c.name, {0, 0}, 20, RigidbodyType2D::Dynamic, c.gravityScale);
        const double start = player.runtime().time();
        player.RunFor(1.0);  // about 50 fixed steps of 0.02 s
        const float g = Physics2D::defaultGravity.y * c.gravityScale;
        const double t = player.runtime().time() - start;
        // At scale 1, g is -981 units per second squared and the tolerance 29.43, one and a half
        // steps of 19.62. The added 1e-3 keeps a tolerance when g is 0.
        EXPECT_NEAR(Body(ball).velocity().y, g * t, std::abs(g) * 0.03 + 1e-3);
        // Box2D's integrator lands within a step of the closed form.
        EXPECT_NEAR(At(ball).y, 0.5 * g * t * t, std::abs(g) * t * 0.03 + 1e-3);
        EXPECT_FLOAT_EQ(At(ball).x, 0);
        DestroyImmediate(&ball);
    }
}

TEST_F(PhysicsTest, AtTimeScaleZeroNothingMovesAndPlayGoesOnAfterwards) {
    auto& ball = Ball("ball", {0, 0});
    player.RunFor(0.5);
    Vector2 before = At(ball);
    Vector2 speed = Body(ball).velocity();
    Time::SetTimeScale(0);
    player.RunFor(2.0);
    // Compared exactly: with no fixed step run, nothing may write the transform or the velocity,
    // not even a rounding error.
    EXPECT_EQ(At(ball), before);
    EXPECT_EQ(Body(ball).velocity(), speed);
    Time::SetTimeScale(1);
    player.RunFor(0.1);
    EXPECT_LT(At(ball).y, before.y);
}

TEST_F(PhysicsTest, AMovedTransformTeleportsItsBodyWhichKeepsItsVelocity) {
    auto& ball = Ball("ball", {0, 0}, 20, RigidbodyType2D::Dynamic, 0);
    Body(ball).SetVelocity({100, 0});  // before the body joined: kept for it
    player.RunFor(0.5);
    EXPECT_NEAR(At(ball).x, 50, 2);
    ball.transform().SetPosition({-300, 200, 5});
    player.RunFor(0.5);
    // From the new x of -300, half a second at 100 units per second adds 50. The tolerance of 2 is
    // one fixed step of travel. Had the body kept its old place, x would be near 100.
    EXPECT_NEAR(At(ball).x, -250, 2);
    EXPECT_NEAR(At(ball).y, 200, 0.01);
    EXPECT_EQ(ball.transform().position().z, 5) << "z is kept";
    EXPECT_NEAR(Body(ball).velocity().x, 100, 0.01);
}

TEST_F(PhysicsTest, ACollidersSizeFollowsTheWorldScaleAndPushesNeighboursAway) {
    // Two resting circles 50 units apart; the left one's parent grows it to twice its size.
    auto& parent = GameObject::Create("parent");
    auto& grower = Ball("grower", {0, 0}, 20, RigidbodyType2D::Dynamic, 0);
    // The grower sits at the parent's origin, so scaling the parent changes its size without
    // moving it.
    grower.SetParent(&parent);
    auto& neighbour = Ball("neighbour", {50, 0}, 20, RigidbodyType2D::Dynamic, 0);
    player.RunFor(0.2);
    EXPECT_FLOAT_EQ(At(neighbour).x, 50) << "not touching yet";
    parent.transform().SetLocalScale({2, 2, 1});
    player.RunFor(1.0);
    // Radii 40 and 20 cannot stay 50 apart.
    EXPECT_GT(At(neighbour).x - At(grower).x, 59);
    // The distance alone could come from the grower moving left; this shows that the neighbour was
    // pushed too.
    EXPECT_GT(At(neighbour).x, 50);
}

TEST_F(PhysicsTest, AHeavyBodyPushesALightOneFasterThanItselfGoes) {
    auto& heavy = Ball("heavy", {0, 0}, 20, RigidbodyType2D::Dynamic, 0);
    auto& light = Ball("light", {100, 0}, 20, RigidbodyType2D::Dynamic, 0);
    // Both radii are equal, so the masses must come from this field. Equal masses would swap
    // velocities, leaving the heavy ball near 0 and the light one near 200, and both bounds below
    // would fail.
    Body(heavy).mass = 1.0f;
    Body(light).mass = 0.1f;
    for (auto* o : {&heavy, &light}) o->GetComponent<Collider2D>()->bounciness = 1;
    Body(heavy).SetVelocity({200, 0});
    player.RunFor(1.0);
    // An elastic hit at 200 gives the light ball 2 * 1 / 1.1 * 200 = 364 and leaves the heavy one
    // 0.9 / 1.1 * 200 = 164. Without bounce both would go on at about 182. They meet after 60
    // units, about 0.3 s into the run.
    EXPECT_GT(Body(light).velocity().x, 300);
    EXPECT_GT(Body(heavy).velocity().x, 100) << "the heavy one goes on, slower";
    EXPECT_LT(Body(heavy).velocity().x, Body(light).velocity().x);
}

TEST_F(PhysicsTest, AChangedGravityScaleWakesABodyThatFellAsleep) {
    auto& drop = Ball("drop", {0, 0}, 20, RigidbodyType2D::Dynamic, 0);
    player.RunFor(3.0);  // long enough for Box2D to put a resting body to sleep
    // Box2D does not integrate a sleeping body, so storing the new scale is not enough; the body
    // has to be woken. Half a second of free fall is about 123 units, well past the bound of 50.
    Body(drop).gravityScale = 1;
    player.RunFor(0.5);
    EXPECT_LT(At(drop).y, -50);
}

// A field of rising bubbles inside four walls: none ever leaves it, and two runs of the same
// field end in the same place to the last bit.
TEST_F(PhysicsTest, RisingBubblesStayInTheirFieldAndRunsRepeatExactly) {
    auto run = [&](std::uint32_t seed) {
        // Reseeding makes both runs draw the same numbers. The draws must also keep their order:
        // x, y, then mass for each bubble.
        player.runtime().random().Seed(seed);
        std::vector<GameObject*> bubbles;
        Wall("floor", {-220, -320}, {220, -320});
        Wall("top", {-220, 320}, {220, 320});
        Wall("left", {-220, -320}, {-220, 320});
        Wall("right", {220, -320}, {220, 320});
        for (int i = 0; i < 40; ++i) {
            auto& random = player.runtime().random();
            // A braced list is evaluated left to right, so x always takes the first draw; plain
            // function arguments have no fixed order. Centres start within 180 and 280, so with
            // radius 30 the rims reach 210 and 310, inside the walls at 220 and 320.
            auto& b = Ball("bubble" + std::to_string(i), {random.Range(-180.0f, 180.0f), random.Range(-280.0f, 280.0f)}, 30,
                           RigidbodyType2D::Dynamic, -0.3f);
            Body(b).mass = random.Range(0.1f, 1.0f);
            // Damping caps the rise: gravity of 0.3 * 981 = 294 units per second squared against
            // damping 1 levels off near 294 units per second.
            Body(b).linearDamping = 1;
            bubbles.push_back(&b);
        }
        std::uint64_t hash = 1469598103934665603ull;
        for (int frame = 0; frame < 1000; ++frame) {
            player.RunFrame();
            for (auto* b : bubbles) {
                Vector2 p = At(*b);
                EXPECT_TRUE(p.x > -221 && p.x < 221 && p.y > -321 && p.y < 321) << b->name() << " left the field";
                // Stops at the first failure, as 40 bubbles over 1000 frames could otherwise
                // report thousands of times.
                if (::testing::Test::HasFailure()) return hash;
            }
        }
        for (auto* b : bubbles) {
            Vector2 p = At(*b);
            std::uint32_t bits[2];
            // Copies the raw bits, so the comparison has no tolerance and even 0 and -0 count as
            // different.
            std::memcpy(&bits[0], &p.x, 4);
            std::memcpy(&bits[1], &p.y, 4);
            for (auto v : bits) hash = (hash ^ v) * 1099511628211ull;
        }
        // Clears bubbles and walls so that the second run doesn't share its field with the first
        // one's objects.
        for (auto* root : player.runtime().ActiveScene()->GetRootGameObjects()) DestroyImmediate(root);
        return hash;
    };
    auto first = run(7);
    auto second = run(7);
    EXPECT_EQ(first, second);
}

TEST_F(PhysicsTest, BodiesAndCollidersLeaveTheWorldWithTheirObjects) {
    auto& a = Ball("a", {0, 0});
    auto& b = Ball("b", {200, 0});
    ASSERT_NE(World(), nullptr);
    // No frame has run yet, so joining must not wait for a fixed step.
    EXPECT_EQ(World()->bodyCount(), 2);
    EXPECT_TRUE(Body(a).IsSimulated());

    b.SetActive(false);
    EXPECT_EQ(World()->bodyCount(), 1) << "deactivation removes the body at once";
    EXPECT_FALSE(Body(b).IsSimulated());
    b.SetActive(true);
    EXPECT_EQ(World()->bodyCount(), 2);

    // Without its body the collider stays, as a static one.
    a.GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_EQ(World()->bodyCount(), 1);
    EXPECT_EQ(World()->colliderCount(), 2);
    EXPECT_EQ(a.GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    player.RunFor(0.5);
    // Exact, because the ball lost its body before any step could move it, and a static collider
    // doesn't fall.
    EXPECT_EQ(At(a), (Vector2{0, 0}));

    Destroy(&a);
    EXPECT_EQ(World()->colliderCount(), 2) << "destruction takes effect at the end of the frame";
    player.RunFrame();
    EXPECT_EQ(World()->colliderCount(), 1);
    Destroy(&b);
    player.RunFrame();
    EXPECT_EQ(World(), nullptr) << "an empty world is dropped";
    auto& c = Ball("c", {0, 0});
    player.RunFor(0.1);
    EXPECT_LT(At(c).y, 0) << "and a new one made for the next body";
}

// A journal of trigger contacts received by behaviours.
struct Journal {
    std::vector<std::string> lines;
};

class ContactRecorder final : public Behaviour {
public:
    Journal* journal = nullptr;
    // The receiver's name comes first, so a line shows who was told about whom, and the order of
    // lines shows the order of delivery.
    void OnTriggerEnter2D(Collider2D& other) override { journal->lines.push_back(name() + " enter " + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { journal->lines.push_back(name() + " exit " + other.name()); }
};

class TriggerTest : public PhysicsTest {
protected:
    Journal journal;

    // Has no body, so contacts with it need one on the other side.
    GameObject& Checkpoint(const std::string& name, Vector2 at, Vector2 size) {
        auto& o = GameObject::Create(name);
        o.transform().SetPosition({at.x, at.y, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = true;
        o.AddComponent<ContactRecorder>().journal = &journal;
        return o;
    }
    // Kinematic, so gravity and collisions don't move it and it stays where a test puts it. Its
    // collider is not a trigger; the checkpoint's is.
    GameObject& Marker(Vector2 at) {
        auto& o = Ball("marker", at, 10, RigidbodyType2D::Kinematic, 0);
        o.AddComponent<ContactRecorder>().journal = &journal;
        return o;
    }
    void MoveTo(GameObject& o, Vector2 p) { o.transform().SetPosition({p.x, p.y, 0}); }
    // Empties the journal as it reads it, so each check sees just the messages since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(journal.lines, {}); }
};

TEST_F(TriggerTest, AMarkerDraggedThroughACheckpointEntersOnceAndAgainAfterLeaving) {
    auto& checkpoint = Checkpoint("checkpoint", {100, 0}, {40, 40});
    auto& marker = Marker({0, 0});
    player.RunFor(0.1);
    EXPECT_TRUE(Take().empty());

    // The checkpoint spans x 80 to 120. The marker's radius is 10, so at 90 and at 110 it
    // overlaps, while at 0 and at 300 it is clear.
    MoveTo(marker, {90, 0});
    player.RunFrames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"checkpoint enter marker", "marker enter checkpoint"}));
    MoveTo(marker, {110, 5});
    player.RunFrames(3);
    EXPECT_TRUE(Take().empty()) << "not repeated while the overlap lasts";

    MoveTo(marker, {300, 0});
    player.RunFrames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"checkpoint exit marker", "marker exit checkpoint"}));
    MoveTo(marker, {100, 0});
    player.RunFrames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"checkpoint enter marker", "marker enter checkpoint"}));

    // Switched off and on again while overlapping: a new contact, and no exit for the old one.
    checkpoint.GetComponent<BoxCollider2D>()->SetEnabled(false);
    player.RunFrames(3);
    EXPECT_TRUE(Take().empty());
    checkpoint.GetComponent<BoxCollider2D>()->SetEnabled(true);
    player.RunFrames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"checkpoint enter marker", "marker enter checkpoint"}));
}

TEST_F(TriggerTest, ContactsArriveInCreationOrderAndOnlyWhereABodyTakesPart) {
    Checkpoint("first", {100, 0}, {40, 40});
    Checkpoint("second", {110, 0}, {40, 40});
    // A static collider resting on the checkpoints meets neither: no body on either side.
    auto& rock = GameObject::Create("rock");
    rock.transform().SetPosition({100, 0, 0});
    rock.AddComponent<CircleCollider2D>().radius = 10;
    auto& marker = Marker({0, 0});
    player.RunFor(0.1);
    EXPECT_TRUE(Take().empty());
    // The boxes span 80 to 120 and 90 to 130, so a marker covering 95 to 115 meets both. The boxes
    // also overlap each other, but without a body that pair is no contact.
    MoveTo(marker, {105, 0});
    player.RunFrames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"first enter marker", "marker enter first", "second enter marker",
                                                "marker enter second"}));
    ASSERT_NE(World(), nullptr);
    EXPECT_EQ(World()->TriggerContacts().size(), 2u);
}

TEST_F(TriggerTest, AMoveFromInputArrivesAtTheNextFixedStepUnlessTheWorldIsAskedAtOnce) {
    Checkpoint("checkpoint", {100, 0}, {40, 40});
    auto& marker = Marker({0, 0});
    player.RunFor(0.1);
    // A move made after this frame's fixed steps is not seen before the next one.
    MoveTo(marker, {100, 0});
    EXPECT_TRUE(Take().empty());
    // Reads the moved transform and delivers at once. The contact is recorded as begun, so the
    // following fixed steps must not announce it again.
    World()->UpdateContacts();
    EXPECT_EQ(Take(), (std::vector<std::string>{"checkpoint enter marker", "marker enter checkpoint"}));
    player.RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "the contact was already delivered";
}

TEST_F(TriggerTest, AReceiverThatDestroysTheOtherSideEndsTheContactQuietly) {
    class Eater final : public Behaviour {
    public:
        void OnTriggerEnter2D(Collider2D& other) override { DestroyImmediate(&other.gameObject()); }
    };
    auto& checkpoint = Checkpoint("checkpoint", {100, 0}, {40, 40});
    // Added after the checkpoint's recorder, so the recorder writes its line before the marker is
    // destroyed.
    checkpoint.AddComponent<Eater>();
    auto& marker = Marker({0, 0});
    // The plain reference dangles once the marker is destroyed; this handle can still be tested
    // afterwards.
    Ref<GameObject> markerRef(&marker);
    player.RunFor(0.1);
    MoveTo(marker, {100, 0});
    player.RunFrames(3);
    EXPECT_FALSE(markerRef);
    // The marker's own recorder is gone before its half of the pair is delivered, and no exit
    // follows because its collider has left the world.
    EXPECT_EQ(Take(), (std::vector<std::string>{"checkpoint enter marker"}));
    EXPECT_TRUE(World()->TriggerContacts().empty());
}

}  // namespace
