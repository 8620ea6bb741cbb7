/*
 * Tests the physics system from single shapes up to whole scenes. Pure shape functions are checked
 * against hand-computed geometry; scene tests build objects, advance the scene by fixed steps, and
 * compare text lines that a probe component appends for the callbacks it hears. Those lines go
 * into one shared log, so it shows what was reported and in which order, and reading it empties
 * it. Collider changes usually need a step, or a transform sync for ray casts, before the next
 * check. The larger tests compare the grid with brute force, or one seeded run with another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"

using namespace ft;

namespace {

// Records the physics callbacks it receives as "id event other".
struct Probe : Component {
    // Borrowed, not owned. Probes on different objects append to the same vector, so the order of
    // its lines is the order of callbacks across the scene.
    std::vector<std::string>* log = nullptr;
    std::string id;
    // Optional; an empty function means the probe only records. Tests use it to disable or destroy
    // things in the middle of delivery.
    std::function<void(Collider&)> onEnter;
    // Keeps copies of what was delivered, so a test can look at contact points and normals after
    // the step has ended.
    std::vector<Collision> collisions;
    Probe(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void note(const char* what, const std::string& other) { log->push_back(id + " " + what + " " + other); }
    void onTriggerEnter(Collider& o) {
        // The line is written before the handler runs, so the enter is on record even when the
        // handler destroys one of the two objects.
        note("enter", o.object().name);
        if (onEnter) onEnter(o);
    }
    void onTriggerStay(Collider& o) { note("stay", o.object().name); }
    void onTriggerExit(Collider& o) { note("exit", o.object().name); }
    void onCollisionBegin(const Collision& c) {
        note("hit", c.otherBodyObject ? c.otherBodyObject->name : "?");
        collisions.push_back(c);
    }
};

// A scene with a physics system and a shared log. Member order matters: the scene is built from
// the services and the physics reference comes from the scene, so neither may move above what it
// needs. The helpers give each object a probe named after it, which is why expected lines can be
// spelled from object names alone.
struct PhysicsTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the scene, whose teardown may still log
    Services services;
    Scene scene{services};
    Physics& physics = scene.addSystem<Physics>();

    // The fixed period has to equal the time passed in step(). With a different value one call
    // could run no fixed step or several, and the exact enter, stay and exit counts below would no
    // longer hold.
    PhysicsTest() { scene.setFixedDeltaTime(0.02f); }
    void step() { scene.step(0.02f); }  // exactly one fixed step
    // Hands over the lines gathered so far and leaves the log empty, so each call covers only what
    // happened since the one before.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    // A trigger sphere without a body. It is therefore reported only against something that has
    // one, such as a walker, and never against another spot.
    SceneObject& spot(std::string name, Vec3 at, float radius = 2) {
        auto& o = scene.create(std::move(name));
        o.setLayer(kWaitingSpotLayer);
        o.setPosition(at);
        o.add<SphereCollider>(radius).setTrigger(true);
        o.add<Probe>(&log, o.name);
        return o;
    }
    // A solid capsule with a body. Being solid, it gets trigger events from the other side's
    // trigger flag; the body is what lets the pair report at all.
    SceneObject& walker(std::string name, Vec3 at) {
        auto& o = scene.create(std::move(name));
        o.setLayer(kPassengerLayer);
        o.setPosition(at);
        o.add<CapsuleCollider>(0.5f, 2.0f);
        o.add<RigidBody>();
        o.add<Probe>(&log, o.name);
        return o;
    }
    // A solid box with a body. The size is the full extent, so the default reaches 2 to each side
    // in x, 1 in y and 4 in z; two cars side by side touch when their centres are less than 4
    // apart in x.
    SceneObject& car(std::string name, Vec3 at, Vec3 size = {4, 2, 8}) {
        auto& o = scene.create(std::move(name));
        o.setLayer(kCarLayer);
        o.setPosition(at);
        o.add<BoxCollider>(size);
        o.add<RigidBody>();
        o.add<Probe>(&log, o.name);
        return o;
    }
};

using Log = std::vector<std::string>;

// Within one step the two sides of a pair come in an order the test does not pin down.
Log sorted(Log l) {
    // Works on its own copy, so a log passed in by name keeps its original order for later checks.
    std::sort(l.begin(), l.end());
    return l;
}

// --- shapes --------------------------------------------------------------------------------------

struct OverlapCase {
    const char* name;
    // WorldShape::box takes half extents, unlike BoxCollider, which takes the full size: {1, 1, 1}
    // here is a cube 2 wide, so two unturned ones meet at a centre distance of 2.
    WorldShape a, b;
    bool overlap;
};

Quat yaw(float deg) { return Quat::axisAngle({0, 1, 0}, deg * kDegToRad); }
// A positive angle turns local y towards -x, which the scale and centre test further down relies
// on.
Quat roll(float deg) { return Quat::axisAngle({0, 0, 1}, deg * kDegToRad); }

std::vector<OverlapCase> overlapTable() {
    auto S = WorldShape::sphere;
    auto C = WorldShape::capsule;
    auto B = WorldShape::box;
    Quat id = Quat::identity();
    // Many cases come in twos, just inside and just outside touching. Sphere against box corner:
    // at 1.5 the corner is 0.5 off on each axis, 0.5 * sqrt(3) = 0.87, under the radius 1; at 1.65
    // it is 0.65 * sqrt(3) = 1.13, over it. Capsule against turned box: the edge stands at 1.414,
    // so a capsule of radius 0.5 at x = 1.8 is 0.386 away and touches, while at x = 2 it is 0.586
    // away and does not.
    return {
        {"sphere sphere apart", S({0, 0, 0}, 1), S({2.01f, 0, 0}, 1), false},
        {"sphere sphere overlap", S({0, 0, 0}, 1), S({1.99f, 0, 0}, 1), true},
        {"sphere inside sphere", S({0, 0, 0}, 5), S({1, 1, 1}, 1), true},
        {"sphere capsule side", S({1.4f, 0.5f, 0}, 1), C({0, -1, 0}, {0, 1, 0}, 0.5f), true},
        {"sphere capsule side apart", S({1.6f, 0.5f, 0}, 1), C({0, -1, 0}, {0, 1, 0}, 0.5f), false},
        {"sphere capsule past the cap", S({0, 2.6f, 0}, 1), C({0, -1, 0}, {0, 1, 0}, 0.5f), false},
        {"sphere capsule at the cap", S({0, 2.4f, 0}, 1), C({0, -1, 0}, {0, 1, 0}, 0.5f), true},
        {"capsule capsule crossed", C({-2, 0, 0}, {2, 0, 0}, 0.5f), C({0, -2, 0.9f}, {0, 2, 0.9f}, 0.5f), true},
        {"capsule capsule crossed apart", C({-2, 0, 0}, {2, 0, 0}, 0.5f), C({0, -2, 1.1f}, {0, 2, 1.1f}, 0.5f), false},
        {"capsule capsule parallel", C({0, 0, 0}, {0, 4, 0}, 1), C({1.9f, 1, 0}, {1.9f, 9, 0}, 1), true},
        {"capsule capsule end to end", C({0, 0, 0}, {0, 4, 0}, 1), C({0, 6.1f, 0}, {0, 9, 0}, 1), false},
        {"sphere box face", S({1.9f, 0, 0}, 1), B({0, 0, 0}, id, {1, 1, 1}), true},
        {"sphere box face apart", S({2.1f, 0, 0}, 1), B({0, 0, 0}, id, {1, 1, 1}), false},
        {"sphere box corner apart", S({1.65f, 1.65f, 1.65f}, 1), B({0, 0, 0}, id, {1, 1, 1}), false},
        {"sphere box corner", S({1.5f, 1.5f, 1.5f}, 1), B({0, 0, 0}, id, {1, 1, 1}), true},
        {"sphere inside box", S({0.2f, 0, 0}, 0.1f), B({0, 0, 0}, id, {1, 1, 1}), true},
        // A box turned 45 degrees reaches sqrt(2) along x.
        {"sphere turned box", S({2.3f, 0, 0}, 1), B({0, 0, 0}, yaw(45), {1, 1, 1}), true},
        {"sphere turned box apart", S({2.5f, 0, 0}, 1), B({0, 0, 0}, yaw(45), {1, 1, 1}), false},
        {"capsule box through", C({-5, 0, 0}, {5, 0, 0}, 0.1f), B({0, 0, 0}, id, {1, 1, 1}), true},
        {"capsule box above", C({-5, 1.2f, 0}, {5, 1.2f, 0}, 0.1f), B({0, 0, 0}, id, {1, 1, 1}), false},
        {"capsule box graze", C({-5, 1.05f, 0}, {5, 1.05f, 0}, 0.1f), B({0, 0, 0}, id, {1, 1, 1}), true},
        {"capsule box edge apart", C({2, 0, -5}, {2, 0, 5}, 0.5f), B({0, 0, 0}, yaw(45), {1, 1, 1}), false},
        {"capsule box edge", C({1.8f, 0, -5}, {1.8f, 0, 5}, 0.5f), B({0, 0, 0}, yaw(45), {1, 1, 1}), true},
        {"capsule end near box", C({0, 1.4f, 0}, {0, 5, 0}, 0.5f), B({0, 0, 0}, id, {1, 1, 1}), true},
        {"box box apart", B({0, 0, 0}, id, {1, 1, 1}), B({2.1f, 0, 0}, id, {1, 1, 1}), false},
        {"box box overlap", B({0, 0, 0}, id, {1, 1, 1}), B({1.9f, 0, 0}, id, {1, 1, 1}), true},
        {"box box turned corner in", B({0, 0, 0}, id, {1, 1, 1}), B({2.3f, 0, 0}, yaw(45), {1, 1, 1}), true},
        {"box box turned corner out", B({0, 0, 0}, id, {1, 1, 1}), B({2.5f, 0, 0}, yaw(45), {1, 1, 1}), false},
        // Bounds overlap but an edge axis separates them.
        {"box box edge axis apart", B({0, 0, 0}, roll(45), {1, 1, 1}), B({-3, 0.5f, 0.5f}, yaw(45), {1, 1, 1}), false},
        {"box box edge axis", B({0, 0, 0}, roll(45), {1, 1, 1}), B({-2.7f, 0.5f, 0.5f}, yaw(45), {1, 1, 1}), true},
        {"box box long thin cross", B({0, 0, 0}, id, {10, 0.2f, 0.2f}), B({3, 0, 0}, yaw(90), {10, 0.2f, 0.2f}), true},
    };
}

}  // namespace

TEST(PhysicsShapes, OverlapTable) {
    for (const auto& c : overlapTable()) {
        EXPECT_EQ(shapesOverlap(c.a, c.b), c.overlap) << c.name;
        // The answer may not depend on which shape comes first, so each mixed case, such as sphere
        // against box, also covers box against sphere.
        EXPECT_EQ(shapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
        // A contact has to exist exactly when the overlap test says yes; otherwise a pair could
        // count as touching with no contact to report, or the reverse.
        EXPECT_EQ(shapesContact(c.a, c.b).has_value(), c.overlap) << c.name << " (contact)";
    }
}

TEST(PhysicsShapes, ContactNormalPointsFromFirstToSecondAndPointLiesBetween) {
    // Along x the first sphere ends at 1 and the second begins at 0.5. The depth is 1 + 1 - 1.5 =
    // 0.5, and the point is expected halfway through the overlap, at 0.75.
    auto m = shapesContact(WorldShape::sphere({0, 0, 0}, 1), WorldShape::sphere({1.5f, 0, 0}, 1));
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->normal.x, 1, 1e-5);
    EXPECT_NEAR(m->depth, 0.5f, 1e-5);
    ASSERT_FALSE(m->points.empty());
    EXPECT_NEAR(m->points[0].x, 0.75f, 1e-5);

    auto box = WorldShape::box({0, 0, 0}, Quat::identity(), {1, 1, 1});
    auto mb = shapesContact(box, WorldShape::sphere({0, 1.5f, 0}, 1));
    ASSERT_TRUE(mb);
    EXPECT_NEAR(mb->normal.y, 1, 1e-5);
    EXPECT_NEAR(mb->points[0].y, 0.75f, 1e-4);  // middle of the overlap 0.5..1

    // The second box spans 0.8 to 2.8 in x and -0.5 to 1.5 in y. The overlap is 0.2 in x, 1.5 in y
    // and 2 in z, so the shallowest axis, x, supplies both normal and depth.
    auto mbb = shapesContact(box, WorldShape::box({1.8f, 0.5f, 0}, Quat::identity(), {1, 1, 1}));
    ASSERT_TRUE(mbb);
    EXPECT_NEAR(mbb->normal.x, 1, 1e-5);
    EXPECT_NEAR(mbb->depth, 0.2f, 1e-4);
    // The number of points is left open; each one only has to lie in the shared slab from 0.8 to
    // 1, give or take a millimetre-sized tolerance.
    for (Vec3 p : mbb->points) {
        EXPECT_GE(p.x, 0.8f - 1e-3f);
        EXPECT_LE(p.x, 1.0f + 1e-3f);
    }
}

TEST(PhysicsShapes, RaysHitTheNearSurfaceAndNotFromInside) {
    Vec3 down{0, -1, 0};
    auto s = raycastShape(WorldShape::sphere({0, 0, 0}, 1), {0, 10, 0}, down, 100);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->distance, 9, 1e-4);
    EXPECT_NEAR(s->normal.y, 1, 1e-5);
    // The capsule lies along z and the ray comes down at z = 2.5, within its straight part, so it
    // meets the side at y = 1 after 9 units.
    auto c = raycastShape(WorldShape::capsule({0, 0, -3}, {0, 0, 3}, 1), {0, 10, 2.5f}, down, 100);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->distance, 9, 1e-4);
    // Standing upright, the capsule's top is the end point at y = 4 plus the radius 1, so the ray
    // from y = 10 travels 5.
    auto cap = raycastShape(WorldShape::capsule({0, 0, 0}, {0, 4, 0}, 1), {0, 10, 0}, down, 100);
    ASSERT_TRUE(cap);
    EXPECT_NEAR(cap->distance, 5, 1e-4);
    // Turned by 45 degrees the box shows an edge to the ray, sqrt(2) from its centre instead of 1.
    auto b = raycastShape(WorldShape::box({0, 0, 0}, yaw(45), {1, 1, 1}), {10, 0, 0}, {-1, 0, 0}, 100);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->distance, 10 - std::sqrt(2.0f), 1e-4);
    // A ray that starts inside a shape reports no hit, neither at distance zero nor on the far
    // side. The last check is about length: the sphere is 9 away, beyond the limit of 8.5.
    EXPECT_FALSE(raycastShape(WorldShape::box({0, 0, 0}, Quat::identity(), {1, 1, 1}), {0, 0, 0}, down, 100));
    EXPECT_FALSE(raycastShape(WorldShape::sphere({0, 0, 0}, 1), {0, 0.5f, 0}, down, 100));
    EXPECT_FALSE(raycastShape(WorldShape::sphere({0, 0, 0}, 1), {0, 10, 0}, down, 8.5f));
}

TEST_F(PhysicsTest, CollidersTakeTheObjectsScaleRotationAndCentre) {
    auto& o = scene.create("o");
    o.setPosition({10, 0, 0});
    // The y scale differs from x and z on purpose of the checks below: a mixed-up axis would give
    // a different number for each of the shapes.
    o.setLocalScale({2, 3, 2});
    o.setRotation(roll(90));  // local y now points along -x
    auto& box = o.add<BoxCollider>(Vec3{1, 2, 1});
    box.setCenter({0, 1, 0});
    WorldShape s = box.worldShape();
    EXPECT_NEAR(s.center.x, 7, 1e-4);  // centre (0,1,0) scaled by 3, turned to -x
    Aabb bb = s.bounds();
    EXPECT_NEAR(bb.max.x - bb.min.x, 6, 1e-4);  // height 2 * scale 3 along x
    // The box's local x, 1 wide and scaled by 2, points along world y after the roll.
    EXPECT_NEAR(bb.max.y - bb.min.y, 2, 1e-4);

    auto& cap = o.add<CapsuleCollider>(0.5f, 4.0f);
    WorldShape c = cap.worldShape();
    EXPECT_NEAR(c.radius, 1, 1e-5);                      // 0.5 * max(x, z scale)
    EXPECT_NEAR(distance(c.p0, c.p1), 4 * 3 - 2, 1e-4);  // height 12 minus the two caps
    // Scaled, the radius is 1 * 2 = 2 and the height 0.5 * 3 = 1.5. The height is less than the
    // diameter 4, so the inner segment must shrink to zero length and not turn negative.
    auto& shortCap = o.add<CapsuleCollider>(1.0f, 0.5f);
    WorldShape sc = shortCap.worldShape();
    EXPECT_NEAR(distance(sc.p0, sc.p1), 0, 1e-5);  // shorter than its diameter: a sphere

    auto& sphere = o.add<SphereCollider>(1.0f);
    // A sphere takes the largest of the three scales, here y's 3, whereas the capsule's radius
    // above looks at x and z only.
    EXPECT_NEAR(sphere.worldShape().radius, 3, 1e-5);
}

// --- triggers ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerEnterStayExitFollowOverlap) {
    spot("spot", {0, 0, 0});
    // The spot's radius is 2 and the walker's 0.5, so they touch below a distance of 2.5: apart at
    // x = 10, overlapping at x = 1.
    auto& p = walker("p", {10, 0, 0});
    step();
    EXPECT_TRUE(take().empty());
    p.setPosition({1, 0, 0});
    step();
    // Compared without sorting, so this also expects the spot's line before the walker's.
    EXPECT_EQ(take(), (Log{"spot enter p", "p enter spot"}));
    step();
    EXPECT_EQ(take(), (Log{"spot stay p", "p stay spot"}));
    step();
    EXPECT_EQ(take(), (Log{"spot stay p", "p stay spot"}));
    p.setPosition({10, 0, 0});
    step();
    EXPECT_EQ(take(), (Log{"spot exit p", "p exit spot"}));
    step();
    EXPECT_TRUE(take().empty());
}

// A component that turns stays off hears none, and the pair stays open: no new enter when it turns
// them on again, and its exit still comes. A second listener on the same object is not affected.
TEST_F(PhysicsTest, StaysReachOnlyComponentsThatHearThem) {
    auto& s = spot("spot", {0, 0, 0});
    // A second probe on the same object with its own name in the log, so the two listeners can be
    // told apart.
    auto& second = s.add<Probe>(&log, "spot2");
    auto& p = walker("p", {1, 0, 0});
    auto* own = p.get<Probe>();
    step();
    EXPECT_EQ(sorted(take()), sorted(Log{"spot enter p", "spot2 enter p", "p enter spot"}));
    // With the walker's probe and the spot's second one switched off, the spot's first probe is
    // the only listener left for the stay.
    own->setHearsTriggerStays(false);
    second.setHearsTriggerStays(false);
    step();
    EXPECT_EQ(take(), (Log{"spot stay p"}));
    // The roles swap while the overlap goes on. The walker must resume with a stay; an enter here
    // would mean that switching stays off had closed the pair.
    own->setHearsTriggerStays(true);
    s.get<Probe>()->setHearsTriggerStays(false);
    step();
    EXPECT_EQ(take(), (Log{"p stay spot"}));
    p.setPosition({10, 0, 0});
    step();
    EXPECT_EQ(sorted(take()), sorted(Log{"spot exit p", "spot2 exit p", "p exit spot"}));
}

// Colliders without a body keep their shapes between steps: moving one (itself or through a
// parent) or resizing it must still be seen at the next step.
TEST_F(PhysicsTest, AStaticColliderMovedOrResizedIsSeenAtTheNextStep) {
    auto& holder = scene.create("holder");
    auto& s = spot("spot", {20, 0, 0});
    // The holder stands at the origin, so the spot's local and world positions are both 20 at this
    // point.
    s.setParent(&holder);
    walker("p", {0, 0, 0});
    step();
    EXPECT_TRUE(take().empty());
    holder.setLocalPosition({-20, 0, 0});  // the spot comes to the walker through its parent
    step();
    EXPECT_EQ(take(), (Log{"spot enter p", "p enter spot"}));
    // Local 30 under a holder at -20 is world 10, well beyond the 2.5 at which the two touch.
    s.setLocalPosition({30, 0, 0});
    step();
    EXPECT_EQ(take(), (Log{"spot exit p", "p exit spot"}));
    // Nothing moves this time: the walker is still 10 away, and only the new radius of 20 brings
    // it inside.
    s.get<SphereCollider>()->setRadius(20);
    step();
    EXPECT_EQ(take(), (Log{"spot enter p", "p enter spot"}));
}

// The town's colliders sit in a grid kept between steps: every change to one of them must reach
// rays, overlap queries and pairs at the next step, and still hold once a moved one has settled.
TEST_F(PhysicsTest, ChangesToStillCollidersReachRaysOverlapsAndPairs) {
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> change;  // null: the wall is added now
        bool there, moved;                         // hit where it was / where a moved one went
    };
    // Cases stand 100 apart along x and a moved wall goes 50 along z, so it lands on neither its
    // neighbours nor its own old place.
    static constexpr Vec3 kAway{0, 0, 50};
    const std::vector<Case> cases = {
        {"untouched", [](SceneObject&) {}, true, false},
        {"moved", [](SceneObject& o) { o.setPosition(o.position() + kAway); }, false, true},
        {"moved by its parent", [](SceneObject& o) { o.parent()->setPosition(o.parent()->position() + kAway); }, false,
         true},
        {"shrunk",
         [](SceneObject& o) {
             o.get<BoxCollider>()->setSize({1, 1, 1});
         },
         false, false},
        {"disabled", [](SceneObject& o) { o.get<BoxCollider>()->setEnabled(false); }, false, false},
        {"deactivated", [](SceneObject& o) { o.setActive(false); }, false, false},
        {"destroyed", [&](SceneObject& o) { scene.destroyNow(o); }, false, false},
        {"on a layer rays and the probe skip", [](SceneObject& o) { o.setLayer(kIgnoreRaycastLayer); }, false, false},
        {"added", nullptr, true, false},
    };
    auto x = [](size_t k) { return 100.0f * float(k); };
    // The wall has no body and hangs under a holder, so that it can be moved directly or through
    // its parent. It is 8 deep and therefore covers z from -4 to 4 around its column.
    auto wall = [&](size_t k) -> SceneObject* {
        auto& holder = scene.create("holder");
        holder.setPosition({x(k), 0, 0});
        auto& w = scene.create("wall", &holder);
        w.setLayer(kCarLayer);
        w.add<BoxCollider>(Vec3{8, 4, 8});
        return &w;
    };
    std::vector<SceneObject*> walls, probes;
    for (size_t k = 0; k < cases.size(); ++k) {
        // The null entry for the added wall stays null, since that wall is made inside the loop. A
        // pointer is used only for its own case's change, so the one to the destroyed wall is not
        // touched again.
        walls.push_back(cases[k].change ? wall(k) : nullptr);
        auto& probe = car("probe", {x(k), 0, 10}, {2, 2, 2});
        // The sphere reaches from z = 10 down to 3. The full wall ends at 4 and is found; the
        // shrunk one ends at 0.5 and is not.
        probe.add<SphereCollider>(7.0f).setTrigger(true);  // reaches a unit into the wall
        probes.push_back(&probe);
    }
    // After its move the second case's wall covers x from 96 to 104 and z from 46 to 54, which
    // includes the visitor at (103, 53).
    auto& visitor = car("visitor", {x(1) + 3, 0, 53}, {2, 2, 2});  // where the moved wall goes
    visitor.add<SphereCollider>(3.0f).setTrigger(true);
    // Empties the whole log but returns only the visitor's lines; stays and enters heard by the
    // probes are dropped on the way.
    auto visits = [&] {
        Log v;
        for (auto& line : take())
            if (line.rfind("visitor", 0) == 0) v.push_back(line);
        return v;
    };
    // Runs 60 steps without a change, so a collider that has just been touched is then checked as
    // one that has been standing still.
    auto settle = [&] {
        for (int i = 0; i < 60; ++i) step();
    };
    auto rayHits = [&](size_t k, float z) {
        // Straight down through the wall's column, with triggers skipped, so the probe's and
        // visitor's spheres cannot be the nearest hit.
        auto hit = physics.raycast({x(k), 50, z}, {0, -1, 0}, 100, kDefaultRaycastLayers, false);
        return hit && hit->collider->object().name == "wall";  // a shrunk wall is missed at z = 2
    };
    auto overlaps = [&](size_t k) {
        // The probes and the visitor are on the car layer too, so the name check keeps them from
        // counting. A wall on another layer drops out through the mask alone.
        return physics.findOverlap(*probes[k]->get<SphereCollider>(), layerBit(kCarLayer),
                                   [](Collider& c) { return c.object().name == "wall"; }) != nullptr;
    };
    // The walls must have come to rest before the first change; otherwise the cases would test
    // colliders that are new anyway. The events of this phase are thrown away.
    settle();
    take();

    // One change at a time, so that no other change rebuilds what this one should.
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        if (cases[k].change) cases[k].change(*walls[k]);
        else wall(k);
        step();
        // The first round looks one step after the change, the second after the settling steps at
        // the end of the first. An answer that is right at once and then lost shows up in the
        // second round.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(rayHits(k, 2), cases[k].there) << round;
            EXPECT_EQ(overlaps(k), cases[k].there) << round;
            EXPECT_EQ(rayHits(k, 52), cases[k].moved) << round;
            // Only the first round can expect a single line: one step has passed since the wall
            // arrived. By the second round the settling steps would have added stays.
            if (round == 0 && k == 1) {
                EXPECT_EQ(visits(), (Log{"visitor enter wall"}));  // the moved wall came onto it
            }
            settle();
        }
        take();
    }
    // At z = 80 the visitor's sphere reaches back to 77, clear of the wall's end at 54. The wall
    // stays put meanwhile, so the new enter has to come from finding it at rest.
    visitor.setPosition({x(1) + 3, 0, 80});
    step();
    visitor.setPosition({x(1) + 3, 0, 53});
    step();
    EXPECT_EQ(visits(), (Log{"visitor exit wall", "visitor enter wall"}));  // the settled wall, met again
}

// Whether a collider without a body sits in the still grid or is indexed again at every step
// (it was moved, if only onto its own place), its pairs open in the same order.
TEST(PhysicsOrder, NewPairsComeInTheSameOrderWhetherTheirCollidersAreStillOrMoving) {
    auto run = [](bool nudgeSpots) {
        Log log;
        Services services;
        Scene scene{services};
        scene.addSystem<Physics>();
        scene.setFixedDeltaTime(0.02f);
        // The fixed seed gives both runs the same places and speeds. The draws sit in braced
        // lists, which are evaluated from left to right, so their order is fixed as well.
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(-40, 40), vel(-20, 20);
        std::vector<SceneObject*> spots;
        for (int i = 0; i < 60; ++i) {
            auto& o = scene.create("s" + std::to_string(i));
            o.setPosition({pos(rng), 0, pos(rng)});
            o.add<SphereCollider>(3.0f).setTrigger(true);
            o.add<Probe>(&log, o.name);
            spots.push_back(&o);
        }
        std::vector<std::pair<SceneObject*, Vec3>> movers;
        for (int i = 0; i < 40; ++i) {
            auto& o = scene.create("m" + std::to_string(i));
            o.setPosition({pos(rng), 0, pos(rng)});
            o.add<BoxCollider>(Vec3{3, 2, 5});
            o.add<RigidBody>();
            o.add<Probe>(&log, o.name);
            movers.push_back({&o, {vel(rng), 0, vel(rng)}});
        }
        for (int f = 0; f < 60; ++f) {
            for (auto& [o, v] : movers) o->setPosition(o->position() + v * 0.02f);
            // Writing back the same position changes no geometry, so any difference between the
            // two logs comes from how the spots are indexed.
            if (nudgeSpots)
                for (auto* s : spots) s->setPosition(s->position());
            scene.step(0.02f);
        }
        return log;
    };
    Log still = run(false);
    // Guards the comparison below: two empty logs would be equal as well and prove nothing.
    EXPECT_GT(still.size(), 100u);
    EXPECT_EQ(still, run(true));
}

TEST_F(PhysicsTest, DisablingATriggerEndsItsPairsAndEnablingItAgainEntersAgain) {
    auto& s = spot("spot", {0, 0, 0});
    walker("p", {1, 0, 0});
    step();
    EXPECT_EQ(take(), (Log{"spot enter p", "p enter spot"}));
    s.get<SphereCollider>()->setEnabled(false);
    EXPECT_TRUE(take().empty());  // exits wait for the next step
    step();
    EXPECT_EQ(take(), (Log{"spot exit p", "p exit spot"}));
    step();
    EXPECT_TRUE(take().empty());
    s.get<SphereCollider>()->setEnabled(true);
    step();
    EXPECT_EQ(sorted(take()), (Log{"p enter spot", "spot enter p"}));
    // Off and on again between two steps: the old pair exits, then a new one enters.
    s.get<SphereCollider>()->setEnabled(false);
    s.get<SphereCollider>()->setEnabled(true);
    step();
    Log got = take();
    // Stops the test here if lines are missing, since the next two checks index up to got[3].
    ASSERT_EQ(got.size(), 4u);
    // The exits must fill the first half and the enters the second; within each half the two sides
    // may come in either order.
    EXPECT_EQ(sorted({got[0], got[1]}), (Log{"p exit spot", "spot exit p"}));
    EXPECT_EQ(sorted({got[2], got[3]}), (Log{"p enter spot", "spot enter p"}));
}

TEST_F(PhysicsTest, DeactivatedObjectHearsNothingButItsPartnerExits) {
    spot("spot", {0, 0, 0});
    auto& p = walker("p", {1, 0, 0});
    step();
    take();
    p.setActive(false);
    step();
    // The walker's own probe is inactive together with its object, so only the spot's side of the
    // exit is heard.
    EXPECT_EQ(take(), (Log{"spot exit p"}));
    p.setActive(true);
    step();
    EXPECT_EQ(take(), (Log{"spot enter p", "p enter spot"}));
}

TEST_F(PhysicsTest, DestroyedColliderExitsAtOnceWithAValidArgument) {
    spot("spot", {0, 0, 0});
    auto& p = walker("p", {1, 0, 0});
    step();
    take();
    scene.destroyNow(p);
    // No step has run since the destroy, so the exit came from within destroyNow. The probe reads
    // the collider's object name to write this line, so the object must still be readable during
    // the callback.
    EXPECT_EQ(take(), (Log{"spot exit p"}));
    // The exit was already given; further steps must not repeat it.
    step();
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(PhysicsTest, PairsWithoutABodyReportNothing) {
    // Two spots overlap on layers that meet; a walker with a body inside both shows the step ran
    // and the spots do hear a pair, just never each other.
    ASSERT_TRUE(physics.layersCollide(kWaitingSpotLayer, kWaitingSpotLayer));
    spot("a", {0, 0, 0});
    spot("b", {1, 0, 0});
    walker("p", {0.5f, 0, 0});
    step();
    EXPECT_EQ(sorted(take()), (Log{"a enter p", "b enter p", "p enter a", "p enter b"}));
    step();
    EXPECT_EQ(sorted(take()), (Log{"a stay p", "b stay p", "p stay a", "p stay b"}));
}

TEST_F(PhysicsTest, ChildTriggerEventsAlsoReachTheBodyObject) {
    auto& c = car("car", {0, 0, 0});
    auto& trigger = scene.create("pickup", &c);
    trigger.add<SphereCollider>(6.0f).setTrigger(true);
    trigger.add<Probe>(&log, "pickup");
    // The walker is 4.6 from the car's centre, inside the pickup's radius of 6. Its side begins at
    // x = 3 while the car's box ends at 2, so no collision mixes into the log.
    auto& p = walker("p", {3.5f, 0, 3});
    // The pickup has no body of its own, so its collider belongs to the car above it.
    EXPECT_EQ(&trigger.get<SphereCollider>()->bodyObject(), &c);
    EXPECT_EQ(&p.get<CapsuleCollider>()->bodyObject(), &p);
    step();
    // The car's own box and its trigger are one body: they never pair with each other.
    EXPECT_EQ(take(), (Log{"pickup enter p", "car enter p", "p enter pickup"}));
    p.setPosition({30, 0, 0});
    step();
    EXPECT_EQ(take(), (Log{"pickup exit p", "car exit p", "p exit pickup"}));
}

TEST_F(PhysicsTest, ADescendantWithItsOwnBodyIsNotOwnedByTheParentBody) {
    auto& c = car("car", {0, 0, 0});
    auto& rider = scene.create("rider", &c);
    // The rider carries no probe, so the pair shows only through the car's line.
    rider.add<SphereCollider>(1.0f).setTrigger(true);
    rider.add<RigidBody>();
    EXPECT_EQ(&rider.get<SphereCollider>()->bodyObject(), &rider);
    step();
    // Different bodies: the car's box and the rider's trigger overlap and report.
    EXPECT_EQ(take(), (Log{"car enter rider"}));
}

TEST_F(PhysicsTest, SecondWalkerDoesNotEnterASpotTheFirstOneTookInTheSameStep) {
    spot("spot", {0, 0, 0});
    auto& a = walker("a", {1, 0, 0});
    auto& b = walker("b", {-1, 0, 0});
    // Whichever walker is served first switches the spot's collider off. The other one's pair was
    // found in the same step, but its enter must be held back.
    for (auto* w : {&a, &b}) w->get<Probe>()->onEnter = [](Collider& other) { other.setEnabled(false); };
    step();
    Log got = take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "a enter spot") + std::count(got.begin(), got.end(), "b enter spot"), 1)
        << testing::PrintToString(got);
    step();
    Log exits = take();
    // Whoever entered gets its exit; nobody gets an exit without an enter.
    for (auto& e : exits) EXPECT_EQ(e.find("enter"), std::string::npos) << e;
    // One exit for each enter line, on both sides, even though the trigger was disabled while its
    // enter was being delivered.
    EXPECT_EQ(exits.size(), got.size());
}

// --- collisions ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, TouchingBodiesBeginACollisionOnceWithContactPoints) {
    auto& a = car("a", {0, 0, 0});
    auto& b = car("b", {3.5f, 0, 0});  // boxes 4 wide: 0.5 of overlap along x
    step();
    EXPECT_EQ(take(), (Log{"a hit b", "b hit a"}));
    // The reference points into the probe's vector. The second hit at the end of this test appends
    // to that vector, so it must not be used after that.
    const Collision& ca = a.get<Probe>()->collisions.at(0);
    EXPECT_EQ(ca.collider, b.get<BoxCollider>());
    EXPECT_EQ(ca.thisCollider, a.get<BoxCollider>());
    EXPECT_EQ(ca.otherBodyObject, &b);
    ASSERT_FALSE(ca.contacts.empty());
    // Car a ends at x = 2 and car b begins at 1.5, so a contact point lies between them.
    EXPECT_GE(ca.contacts[0].point.x, 1.5f - 1e-3f);
    EXPECT_LE(ca.contacts[0].point.x, 2.0f + 1e-3f);
    EXPECT_NEAR(ca.contacts[0].normal.x, -1, 1e-4);  // from b towards a
    // Each side gets the normal pointing towards itself, so the two have opposite signs.
    EXPECT_NEAR(b.get<Probe>()->collisions.at(0).contacts[0].normal.x, 1, 1e-4);
    step();
    step();
    EXPECT_TRUE(take().empty());
    b.setPosition({10, 0, 0});
    step();
    EXPECT_TRUE(take().empty());  // no end callback
    // Once the bodies have been apart for a step, touching again counts as a new collision,
    // although no end was announced.
    b.setPosition({3.5f, 0, 0});
    step();
    EXPECT_EQ(take(), (Log{"a hit b", "b hit a"}));
}

TEST_F(PhysicsTest, CollisionNeedsTwoBodiesAndNoTrigger) {
    car("a", {0, 0, 0});
    auto& wall = scene.create("wall");
    wall.setPosition({3, 0, 0});
    wall.add<BoxCollider>(Vec3{4, 4, 4});
    wall.add<Probe>(&log, "wall");
    step();
    EXPECT_TRUE(take().empty());  // a static collider: no body, no collision

    // Car b spans x from -5 to -1 and overlaps car a, which starts at -2, but not the wall, which
    // starts at 1. With one side a trigger the pair reports enters in place of hits.
    auto& b = car("b", {-3, 0, 0});
    b.get<BoxCollider>()->setTrigger(true);
    step();
    EXPECT_EQ(take(), (Log{"a enter b", "b enter a"}));
}

TEST_F(PhysicsTest, LayerMatrixTurnsPairsOff) {
    physics.setLayersCollide(kWaitingSpotLayer, kPassengerLayer, false);
    // Set in one order and asked in the other: the setting holds for both.
    EXPECT_FALSE(physics.layersCollide(kPassengerLayer, kWaitingSpotLayer));
    EXPECT_TRUE(physics.layersCollide(kPassengerLayer, kCarLayer));
    spot("spot", {0, 0, 0});
    walker("p", {1, 0, 0});
    car("a", {20, 0, 0});
    car("b", {23, 0, 0});
    physics.setLayersCollide(kCarLayer, kCarLayer, false);
    step();
    EXPECT_TRUE(take().empty());
    physics.setLayersCollide(kCarLayer, kCarLayer, true);
    // Neither car has moved; allowing the layers again is enough for the overlap that was there
    // all along to begin as a new pair.
    step();
    EXPECT_EQ(take(), (Log{"a hit b", "b hit a"}));
}

// --- robustness ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, HandlersMayDestroyAnythingDuringDelivery) {
    auto& s = spot("spot", {0, 0, 0});
    auto& a = walker("a", {1, 0, 0});
    auto& b = walker("b", {-1, 0, 0});
    auto& c = walker("c", {0, 1, 0});
    // A Ref tests false once its object is destroyed, so the end of this test can ask what is left
    // without touching a dead object.
    Ref<SceneObject> spotRef = s;
    std::vector<std::pair<std::string, Ref<SceneObject>>> walkers{{"a", a}, {"b", b}, {"c", c}};
    // The spot destroys the first walker it hears of, that walker destroys the spot.
    bool first = true;
    // The flag limits the spot to one victim. Without it the spot could destroy each walker in
    // turn, and no survivor would be left to hear an exit.
    s.get<Probe>()->onEnter = [&](Collider& other) {
        if (!first) return;
        first = false;
        SceneObject& victim = other.object();
        scene.destroyNow(victim);
    };
    for (auto* w : {&a, &b, &c}) w->get<Probe>()->onEnter = [&](Collider& other) { scene.destroyNow(other.object()); };
    step();
    step();
    step();
    // Which walker goes depends on the order of the pairs, which the test leaves open; what must
    // hold in any order: the spot goes, at most one walker with it, a survivor that heard a gone
    // partner enter hears it exit, and nothing is said of a gone object after its exit.
    Log got = take();
    ASSERT_FALSE(got.empty());
    std::set<std::string> gone{"spot"};
    for (auto& [name, walker] : walkers)
        if (!walker) gone.insert(name);
    EXPECT_LE(gone.size(), 2u);
    std::set<std::string> exited;  // "listener other" pairs that have heard the exit
    for (size_t i = 0; i < got.size(); ++i) {
        // Splitting on blanks works because the object names contain none: each line is listener,
        // event, partner.
        std::istringstream words(got[i]);
        std::string who, what, other;
        words >> who >> what >> other;
        for (const std::string& name : {who, other})
            EXPECT_FALSE(exited.count(name)) << "\"" << got[i] << "\" after " << name << " was gone";
        // Applies to a listener that survived while its partner did not. The exit is looked for
        // from this line onwards, since one before the enter would not answer it.
        if (what == "enter" && gone.count(other) && !gone.count(who)) {
            Log rest(got.begin() + static_cast<std::ptrdiff_t>(i), got.end());
            EXPECT_NE(std::find(rest.begin(), rest.end(), who + " exit " + other), rest.end()) << got[i];
        }
        // Only the gone partner's name is kept, so from the next line on a line that names it on
        // either side fails the check at the top of the loop.
        if (what == "exit" && gone.count(other)) exited.insert(other);
    }
    EXPECT_FALSE(spotRef);
}

TEST_F(PhysicsTest, DeferredDestroyDuringDeliveryAndDestroyOfOwnObject) {
    spot("spot", {0, 0, 0});
    for (int i = 0; i < 5; ++i) {
        // The walkers stand at x = 0 to 0.8, all within the spot's radius of 2, and each destroys
        // itself when it hears the spot.
        auto& w = walker("w" + std::to_string(i), {0.2f * i, 0, 0});
        w.get<Probe>()->onEnter = [this, &w](Collider&) { scene.destroyNow(w); };
    }
    step();
    step();
    // With the five walkers gone only the spot's collider may remain, and no contact may be left
    // that refers to a destroyed one.
    EXPECT_EQ(physics.stats().contacts, 0u);
    EXPECT_EQ(physics.stats().colliders, 1u);
}

// --- ray casts -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastHitsTheNearestColliderAndReportsItsBodyObject) {
    auto& c = car("car", {0, 0, 0});
    auto& roof = scene.create("roof", &c);
    roof.setLocalPosition({0, 3, 0});
    // The roof has no body, so a hit on it names the car as body object. Its top is at 3 + 0.5 =
    // 3.5, which is 46.5 below the ray's start at 50.
    roof.add<BoxCollider>(Vec3{2, 1, 2});
    auto& ground = scene.create("ground");
    ground.setPosition({0, -1, 0});
    ground.add<BoxCollider>(Vec3{600, 1, 600});
    auto hit = physics.raycast({0, 50, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, roof.get<BoxCollider>());
    EXPECT_EQ(hit->bodyObject, &c);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-4);
    EXPECT_NEAR(hit->distance, 46.5f, 1e-3);
    EXPECT_NEAR(hit->normal.y, 1, 1e-5);

    // At z = 3.5 the ray is past the roof, which ends at 1, but still over the car's box, which
    // ends at 4.
    auto side = physics.raycast({0, 50, 3.5f}, {0, -1, 0});  // beside the roof, on the car's box
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, c.get<BoxCollider>());
    auto far = physics.raycast({100, 50, 0}, {0, -1, 0});
    ASSERT_TRUE(far);
    EXPECT_EQ(far->bodyObject, &ground);  // no body: the collider's own object
    EXPECT_NEAR(far->point.y, -0.5f, 1e-4);
}

TEST_F(PhysicsTest, RaycastRespectsLengthMaskTriggersAndDisabledColliders) {
    auto& c = car("car", {0, 0, 0});
    spot("spot", {0, 5, 0}, 1);
    Vec3 from{0, 20, 0}, down{0, -1, 0};
    EXPECT_EQ(physics.raycast(from, down)->collider->object().name, "spot");  // triggers are hit
    EXPECT_EQ(physics.raycast(from, down, Physics::kInfinity, kDefaultRaycastLayers, false)->collider->object().name,
              "car");
    // The spot's top is at 5 + 1 = 6, so from y = 20 it is 14 away: just out of reach at 13.9 and
    // just within at 14.1.
    EXPECT_FALSE(physics.raycast(from, down, 13.9f));
    EXPECT_TRUE(physics.raycast(from, down, 14.1f));
    EXPECT_EQ(physics.raycast(from, down, 100, layerBit(kCarLayer))->collider->object().name, "car");
    c.setLayer(kIgnoreRaycastLayer);
    physics.syncTransforms();
    // The spot is masked out and the car has moved to a layer the default mask leaves out, so
    // nothing remains to hit.
    EXPECT_FALSE(physics.raycast(from, down, 100, kDefaultRaycastLayers & ~layerBit(kWaitingSpotLayer)));
    c.setLayer(kCarLayer);
    c.get<BoxCollider>()->setEnabled(false);
    // Switching the collider off, and on again below, reaches ray casts with no step or sync in
    // between.
    EXPECT_FALSE(physics.raycast(from, down, 100, layerBit(kCarLayer)));
    c.get<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(physics.raycast(from, down, 100, layerBit(kCarLayer)));
    // A zero direction yields no hit rather than an error; the second ray points up, away from
    // everything.
    EXPECT_FALSE(physics.raycast(from, {0, 0, 0}));
    EXPECT_FALSE(physics.raycast(from, {0, 1, 0}));
}

TEST_F(PhysicsTest, RaycastSeesObjectsWhereTheyAreNow) {
    auto& c = car("car", {0, 0, 0});
    EXPECT_TRUE(physics.raycast({0, 20, 0}, {0, -1, 0}));
    c.setPosition({50, 0, 0});
    physics.syncTransforms();  // same frame: an explicit sync
    EXPECT_FALSE(physics.raycast({0, 20, 0}, {0, -1, 0}));
    c.setPosition({0, 0, 0});
    scene.step(0.001f);  // a new frame without any fixed step still syncs on the first query
    EXPECT_TRUE(physics.raycast({0, 20, 0}, {0, -1, 0}));
    // With this on, the move below is seen by the next query without an explicit sync or a new
    // frame.
    physics.autoSyncTransforms = true;
    c.setPosition({-50, 0, 0});
    EXPECT_FALSE(physics.raycast({0, 20, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, CollidersMadeBeforeTheSystemArePickedUp) {
    Services s2;
    // Needs a scene of its own, because the fixture's scene already has its physics system before
    // a test can add a collider.
    Scene other{s2};
    auto& o = other.create("o");
    o.add<SphereCollider>(1.0f);
    auto& p = other.addSystem<Physics>();
    other.step(0.02f);
    EXPECT_TRUE(p.raycast({0, 10, 0}, {0, -1, 0}));
}

// --- broadphase against brute force ----------------------------------------------------------------

TEST_F(PhysicsTest, GridFindsTheSamePairsAndRayHitsAsBruteForce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-150, 150), size(0.5f, 12), ang(0, 360);
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        auto& o = scene.create("o" + std::to_string(i));
        o.setPosition({pos(rng), pos(rng) * 0.05f, pos(rng)});
        o.setRotation(Quat::euler(ang(rng), ang(rng), ang(rng)));
        o.add<RigidBody>();
        // Spheres, boxes and capsules in turn, 200 of each. A box draws its three sizes in the
        // braced list below; the conditionals skip the radius and height draws it does not need.
        int kind = i % 3;
        // Drawn one per statement: the order of a call's arguments differs between compilers.
        float radius = kind == 1 ? 0 : size(rng) * (kind == 0 ? 0.5f : 0.3f);
        float height = kind == 2 ? size(rng) : 0;
        Collider* c = kind == 0   ? static_cast<Collider*>(&o.add<SphereCollider>(radius))
                      : kind == 1 ? static_cast<Collider*>(&o.add<BoxCollider>(Vec3{size(rng), size(rng), size(rng)}))
                                  : static_cast<Collider*>(&o.add<CapsuleCollider>(radius, height));
        // All are triggers with bodies of their own, so each overlapping pair counts and none is
        // left out for lack of a body.
        c->setTrigger(true);
        all.push_back(c);
    }
    auto& big = scene.create("big");  // too large for the cells
    big.add<BoxCollider>(Vec3{400, 1, 40}).setTrigger(true);
    big.add<RigidBody>();
    all.push_back(big.get<BoxCollider>());
    step();

    std::vector<WorldShape> shapes;
    for (auto* c : all) shapes.push_back(c->worldShape());
    size_t expected = 0;
    // Visits each unordered pair once and adds 1 for an overlap, which makes the sum directly
    // comparable with the system's pair count.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) expected += shapesOverlap(shapes[i], shapes[j]);
    EXPECT_GT(expected, 50u);
    EXPECT_EQ(physics.stats().touchingPairs, expected);
    EXPECT_EQ(physics.stats().contacts, expected);
    EXPECT_EQ(physics.stats().largeColliders, 1u);

    std::uniform_real_distribution<float> dir(-1, 1);
    for (int r = 0; r < 300; ++r) {
        Vec3 o{pos(rng), 40, pos(rng)};
        Vec3 v{dir(rng), -1.5f, dir(rng)};
        // Every third ray runs nearly level at y = 0, through the crowd and across many cells; the
        // others start at y = 40 and come down steeply.
        if (r % 3 == 0) v = Vec3{dir(rng), dir(rng) * 0.1f, dir(rng)}, o.y = 0;
        // The system normalizes the direction it is given; a unit vector normalized again can
        // move by an ulp, and a grazing hit turns that into millimetres. Both cast the same ray.
        Vec3 d = v.normalized();
        float best = Physics::kInfinity;
        Collider* want = nullptr;
        for (size_t i = 0; i < all.size(); ++i)
            if (auto h = raycastShape(shapes[i], o, d, best)) best = h->distance, want = all[i];
        auto got = physics.raycast(o, v);
        ASSERT_EQ(got.has_value(), want != nullptr) << r;
        if (want) {
            // Distances are compared and not colliders, so two surfaces at nearly the same
            // distance cannot fail the test by swapping places.
            EXPECT_NEAR(got->distance, best, 1e-3) << r;
        }
    }
}

// --- determinism ---------------------------------------------------------------------------------

namespace {
// Runs 60 steps of a seeded crowd in a scene of its own and returns the log. Odd movers are solid
// boxes and even ones trigger spheres, so both collisions and trigger events occur. Nothing is
// shared between calls, which lets two runs be compared line by line.
Log runCrowd(uint32_t seed) {
    Log log;
    Services services;
    Scene scene{services};
    scene.addSystem<Physics>();
    scene.setFixedDeltaTime(0.02f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-40, 40), vel(-20, 20);
    std::vector<std::pair<SceneObject*, Vec3>> movers;
    for (int i = 0; i < 80; ++i) {
        auto& o = scene.create("m" + std::to_string(i));
        o.setPosition({pos(rng), 0, pos(rng)});
        if (i % 2) o.add<BoxCollider>(Vec3{3, 2, 5});
        else o.add<SphereCollider>(2.0f).setTrigger(true);
        o.add<RigidBody>();
        o.add<Probe>(&log, o.name);
        movers.push_back({&o, {vel(rng), 0, vel(rng)}});
    }
    for (int f = 0; f < 60; ++f) {
        for (auto& [o, v] : movers) o->setPosition(o->position() + v * 0.02f);
        scene.step(0.02f);
    }
    return log;
}
}  // namespace

TEST(PhysicsDeterminism, TheSameWorldGivesTheSameEventsInTheSameOrder) {
    Log a = runCrowd(11), b = runCrowd(11);
    EXPECT_GT(a.size(), 100u);
    EXPECT_EQ(a, b);
}

TEST_F(PhysicsTest, FindOverlapSkipsItsOwnBodyOtherLayersAndWhatTheCallerRefuses) {
    auto& self = car("self", {0, 0, 0});
    auto& probeObject = scene.create("probe", &self);
    // Attached to the car's child without a body, so the probe belongs to the car, and the car's
    // own box must be passed over.
    auto& probe = probeObject.add<SphereCollider>(10.0f);
    probe.setTrigger(true);
    walker("walker", {5, 0, 0});  // near, but on another layer
    // Accepts whatever it is offered, so the name means that nothing is refused.
    auto none = [](Collider&) { return true; };
    EXPECT_EQ(physics.findOverlap(probe, layerBit(kCarLayer), none), nullptr);  // its own body is not counted
    auto& other = car("other", {30, 0, 0});
    EXPECT_EQ(physics.findOverlap(probe, layerBit(kCarLayer), none), nullptr);
    // The other car's box now begins at 11 - 2 = 9, within the probe's radius of 10; at 30 it
    // began at 28.
    other.setPosition({11, 0, 0});
    step();
    EXPECT_EQ(physics.findOverlap(probe, layerBit(kCarLayer), none), other.get<Collider>());
    EXPECT_EQ(physics.findOverlap(probe, layerBit(kCarLayer), [](Collider&) { return false; }), nullptr);
    EXPECT_EQ(physics.findOverlap(probe, layerBit(kPassengerLayer), none)->object().name, "walker");
    // The query goes by the mask it is given. Even with the car layer shut out of all pairs it
    // must still find the same car.
    for (int l = 0; l < kLayerCount; ++l) physics.setLayersCollide(kCarLayer, l, false);  // out of every pair
    step();
    EXPECT_EQ(physics.findOverlap(probe, layerBit(kCarLayer), none), other.get<Collider>());
}

// The moving colliders' grid moves only those that changed cells between steps where nothing came
// or went: it must answer as a grid built anew would, in the same order (events, the first overlap
// found, the ray that wins a tie), also when boxes grow past the cells and the bucket count changes.
TEST(PhysicsOrder, AGridMovedStepByStepAnswersAsOneBuiltAnew) {
    auto run = [](bool rebuildEveryStep) {
        Log log;
        Services services;
        Scene scene{services};
        auto& physics = scene.addSystem<Physics>();
        scene.setFixedDeltaTime(0.02f);
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> pos(-60, 60), vel(-40, 40);
        for (int i = 0; i < 30; ++i) {
            auto& o = scene.create("s" + std::to_string(i));
            o.setPosition({pos(rng), 0, pos(rng)});
            o.add<SphereCollider>(4.0f).setTrigger(true);
            o.add<Probe>(&log, o.name);
        }
        std::vector<std::pair<SceneObject*, Vec3>> movers;
        for (int i = 0; i < 50; ++i) {
            auto& o = scene.create("m" + std::to_string(i));
            o.setPosition({pos(rng), 0, pos(rng)});
            // Movers with an index divisible by 3 are trigger spheres, the rest boxes. Index 1 is
            // a box, which the resizing below depends on.
            if (i % 3) o.add<BoxCollider>(Vec3{3, 2, 5});
            else o.add<SphereCollider>(2.5f).setTrigger(true);
            o.add<RigidBody>();
            o.add<Probe>(&log, o.name);
            movers.push_back({&o, {vel(rng), 0, vel(rng)}});
        }
        for (int f = 0; f < 120; ++f) {
            for (auto& [o, v] : movers) o->setPosition(o->position() + v * 0.02f);
            // One mover grows past the cells and shrinks again; the bucket count follows.
            float grow = f % 40 < 20 ? 1.0f + float(f % 40) * 12 : 1.0f;
            movers[1].first->get<BoxCollider>()->setSize({3 * grow, 2, 5 * grow});
            // No object here is put on layer 30 or 31, so the switch changes no pair; it only
            // forces the full pass.
            if (rebuildEveryStep) physics.setLayersCollide(30, 31, f % 2 == 0);  // makes the step look at everything
            scene.step(0.02f);
            for (int r = 0; r < 4; ++r) {
                // The draws do not depend on what was hit, so both runs cast the same rays from
                // the same generator state.
                Vec3 from{pos(rng), 0.5f, pos(rng)};
                if (auto hit = physics.raycast(from, {vel(rng), 0, vel(rng)}, 80))
                    log.push_back("ray " + hit->collider->object().name);
            }
            for (int k = 0; k < 50; k += 7) {
                Collider* first = physics.findOverlap(*movers[size_t(k)].first->get<Collider>(), kAllLayers,
                                                      [](Collider&) { return true; });
                // A query that finds nothing is logged too, so a missing overlap shows as a
                // difference and not as a shorter log.
                log.push_back("near m" + std::to_string(k) + " " + (first ? first->object().name : "-"));
            }
        }
        return log;
    };
    Log kept = run(false);
    EXPECT_GT(kept.size(), 500u);
    EXPECT_EQ(kept, run(true));
}
