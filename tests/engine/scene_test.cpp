/*
 * Drives a Scene one step call at a time and checks which component handlers run, in what order,
 * and what is left after objects die. Probe components write each handler call as "id:event" into
 * the fixture's log, while some other tests keep counters or id lists outside their components. On
 * an active object add runs create and enable at once; start waits for the next step, where it
 * comes before frame and after-frame. destroy is deferred to a step, whereas destroyNow has taken
 * effect when it returns, so what a test may expect depends on the steps made before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

using namespace ft;

namespace {

// Records every lifecycle callback it receives, in order.
struct Probe : Component {
    // Borrowed, and written through unchecked by every handler, onDestroy included, so the vector
    // has to outlive the component.
    std::vector<std::string>* log;
    std::string id;
    Probe(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void onCreate() { log->push_back(id + ":create"); }
    void onEnable() { log->push_back(id + ":enable"); }
    void onStart() { log->push_back(id + ":start"); }
    void onFrame() { log->push_back(id + ":frame"); }
    void onAfterFrame() { log->push_back(id + ":after"); }
    void onDisable() { log->push_back(id + ":disable"); }
    void onDestroy() { log->push_back(id + ":destroy"); }
};

// Each TEST_F gets a fixture of its own, so no object or log entry carries over between tests.
// Members are built top to bottom and destroyed in reverse: services is ready when scene is built
// from it and still exists while the scene tears down.
struct SceneTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Services services;
    Scene scene{services};
};

}  // namespace

TEST_F(SceneTest, LifecycleRunsInFrameOrder) {
    auto& o = scene.create("a");
    o.add<Probe>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
    scene.step(0.1f);
    scene.step(0.1f);
    // Start ran in the first step only: two entries from add, three from the first step and two
    // from the second make seven.
    EXPECT_EQ(
        log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:frame", "a:after", "a:frame", "a:after"}));
}

TEST_F(SceneTest, SpawnCreatesAfterTheTreeIsBuiltSoSpawnerCanSetFields) {
    Prefab prefab{"thing", [&](Scene& s) -> SceneObject& {
                      auto& root = s.create("root");
                      root.add<Probe>(&log, "root");
                      auto& kid = s.create("kid", &root);
                      kid.add<Probe>(&log, "kid");
                      // Both Probes are attached by now, yet neither has logged: spawn holds
                      // create and enable back until the builder has returned the whole tree. With
                      // a plain add outside a prefab they would already be in the log.
                      EXPECT_TRUE(log.empty());
                      return root;
                  }};
    auto& root = scene.spawn(prefab, {1, 2, 3});
    EXPECT_EQ(root.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(log, (std::vector<std::string>{"root:create", "root:enable", "kid:create", "kid:enable"}));
    // The four entries already logged keep the old id, since each string was put together when its
    // handler ran. Start is still pending, so it is the first to use the new one, at index 4.
    root.get<Probe>()->id = "changed";  // set between creation and start
    scene.step(0.1f);
    EXPECT_EQ(log[4], "changed:start");
}

TEST_F(SceneTest, InactiveObjectsCreateOnFirstActivationAndPropagateToChildren) {
    auto& parent = scene.create("p");
    // Has to come before the kid gets its Probe; on an active parent, add would log create and
    // enable straight away.
    parent.setActive(false);
    auto& kid = scene.create("k", &parent);
    kid.add<Probe>(&log, "k");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(kid.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"k:create", "k:enable"}));
    // The kid's own flag is never touched. It is disabled because its parent is, and the second
    // activation enables it again without a second create.
    parent.setActive(false);
    EXPECT_EQ(log.back(), "k:disable");
    scene.step(0.1f);
    EXPECT_EQ(log.back(), "k:disable");  // no start or frame while inactive
    parent.setActive(true);
    scene.step(0.1f);
    // The step appends start, frame and after, which puts start third from the end. It was still
    // owed, because the only earlier step ran while the object was inactive.
    EXPECT_EQ(log[log.size() - 3], "k:start");
}

TEST_F(SceneTest, DisabledComponentGetsNoFrameAndStartsWhenEnabled) {
    auto& o = scene.create("a");
    auto& p = o.add<Probe>(&log, "a");
    // add has already run create and enable, so this logs a disable but comes before any start.
    // The start is kept for the first step after the component is enabled again, and not lost.
    p.setEnabled(false);
    scene.step(0.1f);
    EXPECT_EQ(log.back(), "a:disable");
    p.setEnabled(true);
    scene.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:disable", "a:enable", "a:start", "a:frame",
                                             "a:after"}));
}

TEST_F(SceneTest, DestroyVariantsAndCheckedReferences) {
    auto& a = scene.create("a");
    auto& kid = scene.create("kid", &a);
    kid.add<Probe>(&log, "kid");
    Ref<SceneObject> ra(a);
    // Refers to the child's component, though only the parent is destroyed below. It turns false
    // as well, which shows that destruction reaches down through children and their components.
    Ref<Probe> rp(kid.get<Probe>());
    scene.destroy(a);
    EXPECT_TRUE(ra);  // end of frame
    scene.step(0.1f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rp);
    EXPECT_EQ(log.back(), "kid:destroy");

    auto& b = scene.create("b");
    Ref<SceneObject> rb(b);
    // The delay counts scene time: after two steps 0.2 s have passed and the object lives, and the
    // third brings it to 0.3 s, beyond 0.25.
    scene.destroy(b, 0.25f);
    scene.step(0.1f);
    scene.step(0.1f);
    EXPECT_TRUE(rb);
    scene.step(0.1f);
    EXPECT_FALSE(rb);

    auto& c = scene.create("c");
    Ref<SceneObject> rc(c);
    // No step follows, so both the reference and the lookup by name have to notice the removal
    // immediately.
    scene.destroyNow(c);
    EXPECT_FALSE(rc);
    EXPECT_EQ(scene.find("c"), nullptr);
}

TEST_F(SceneTest, HandlersMayDestroyAndCreateDuringAPass) {
    // Counts live outside the components, so they can be read after a component is freed.
    struct Counts {
        int starts = 0, frames = 0;
    };
    struct Quiet : Component {
        // Must be set before the next step, as both handlers dereference it without a check.
        Counts* counts = nullptr;
        void onStart() { ++counts->starts; }
        void onFrame() { ++counts->frames; }
    };
    // Runs before its victim in the pass, removes it at once and makes a new object, once.
    struct Killer : Component {
        Ref<SceneObject> victim;
        Counts* madeCounts = nullptr;
        Ref<SceneObject> made;
        bool makes = true;
        void onFrame() {
            // The reference turns false once the victim is gone, so later frames skip this and do
            // not destroy it twice.
            if (victim) scene().destroyNow(*victim);
            // Without this guard each frame would add another object, and the later lookup by name
            // could find a different one from the one in made.
            if (!makes) return;
            makes = false;
            auto& o = scene().create("made during frame");
            // Setting the field after add is early enough even inside a pass, because start and
            // frame of the new component wait for the next step.
            o.add<Quiet>().counts = madeCounts;
            made = Ref<SceneObject>(o);
        }
    };
    Counts victimCounts, madeCounts;
    auto& k = scene.create("k").add<Killer>();
    k.madeCounts = &madeCounts;
    auto& v = scene.create("v");
    v.add<Quiet>().counts = &victimCounts;
    k.victim = Ref<SceneObject>(v);
    scene.step(0.1f);  // starts both; the killer's frame comes first and removes the victim
    EXPECT_EQ(victimCounts.starts, 1);
    EXPECT_EQ(victimCounts.frames, 0);  // gone before its turn in the same pass
    EXPECT_FALSE(k.victim);
    EXPECT_EQ(scene.find("v"), nullptr);
    ASSERT_TRUE(k.made);
    EXPECT_EQ(madeCounts.starts, 0);  // made during the pass: starts next frame, not in this one
    EXPECT_EQ(madeCounts.frames, 0);

    // The object made in the last step now gets its start and its first frame together, so both
    // counts go from 0 to 1. The step after that adds a frame but no second start.
    scene.step(0.1f);
    EXPECT_EQ(madeCounts.starts, 1);
    EXPECT_EQ(madeCounts.frames, 1);
    scene.step(0.1f);
    EXPECT_EQ(madeCounts.starts, 1);
    EXPECT_EQ(madeCounts.frames, 2);
    EXPECT_EQ(victimCounts.frames, 0);
    EXPECT_TRUE(k.made);
    EXPECT_EQ(scene.find("made during frame"), k.made.get());
}

TEST_F(SceneTest, WorldTransformThroughParents) {
    auto& p = scene.create("p");
    p.setLocalPosition({10, 0, 0});
    p.setLocalRotation(Quat::axisAngle({0, 1, 0}, kPi / 2));
    p.setLocalScale({2, 2, 2});
    auto& c = scene.create("c", &p);
    c.setLocalPosition({0, 0, 1});
    // Scale, rotation and translation apply in that order: (0, 0, 1) doubles to (0, 0, 2), a
    // quarter turn about y takes it to (2, 0, 0), and the parent's offset gives (12, 0, 0).
    Vec3 w = c.position();
    EXPECT_NEAR(w.x, 12, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    c.setParent(nullptr);  // keeps the world placement
    EXPECT_NEAR(c.position().x, 12, 1e-5);
    EXPECT_NEAR(c.localScale().x, 2, 1e-5);
    // Attaching again keeps the world placement too, so the local position is solved backwards: 12
    // - 10 leaves 2 along x, the inverse turn moves it to z, and halving gives 1.
    c.setParent(&p);
    EXPECT_NEAR(c.localPosition().z, 1, 1e-5);
}

TEST_F(SceneTest, RoundsOfDeathsKeepFrameOrderRootsOrderAndReclaimEveryObject) {
    struct Counter : Component {
        std::vector<int>* ran = nullptr;
        int id = 0;
        void onFrame() { ran->push_back(id); }
    };
    std::vector<int> ran;
    std::vector<SceneObject*> roots;
    for (int i = 0; i < 60; ++i) {
        auto& root = scene.create("root " + std::to_string(i));
        auto& c = root.add<Counter>();
        c.ran = &ran;
        // Even ids are roots and odd ids their kids, so root i and its kid should run as 2i, 2i +
        // 1. Any reordering of components shows up in the recorded list.
        c.id = 2 * i;
        auto& kid = scene.create("kid", &root).add<Counter>();
        kid.ran = &ran;
        kid.id = 2 * i + 1;
        roots.push_back(&root);
    }
    scene.step(0.1f);
    // Holds the original indices of the surviving roots in creation order. roots keeps pointers to
    // dead objects too, so it may be dereferenced only through an index found here.
    std::vector<int> alive(60);
    for (int i = 0; i < 60; ++i) alive[i] = i;
    // Each round takes a different share, deferred and at once, so the lists refill their holes.
    const std::pair<int, bool> rounds[] = {{2, false}, {3, true}, {2, false}, {4, true}, {1, false}};
    // Every k-th survivor dies, starting with the first, so the number of roots goes 60, 30, 20,
    // 10, 7, 0. The last round takes all of them.
    for (auto [every, now] : rounds) {
        std::vector<int> next;
        for (size_t k = 0; k < alive.size(); ++k) {
            if (k % every != 0) {
                next.push_back(alive[k]);
                continue;
            }
            if (now) scene.destroyNow(*roots[alive[k]]);
            else scene.destroy(*roots[alive[k]]);
        }
        alive = next;
        // Lets deferred destroys take effect. What this step recorded is thrown away, and the next
        // one is measured with only the survivors present.
        scene.step(0.1f);
        ran.clear();
        scene.step(0.1f);
        std::vector<int> expected;
        for (int i : alive) expected.insert(expected.end(), {2 * i, 2 * i + 1});
        EXPECT_EQ(ran, expected);
        ASSERT_EQ(scene.roots().size(), alive.size());
        for (size_t k = 0; k < alive.size(); ++k) EXPECT_EQ(scene.roots()[k], roots[alive[k]]);
        // Each surviving root still has its kid, hence twice the number of roots. A higher count
        // would mean that a dead kid was not reclaimed.
        EXPECT_EQ(scene.objectCount(), 2 * alive.size());
    }
    EXPECT_TRUE(alive.empty());
}

namespace {
struct Shape : Component {
    int id = 0;
};
struct Round : Shape {};
struct Square : Shape {};
struct Other : Component {};

// Reads the ids through base pointers in the order the view yields them, so the result shows both
// membership and order.
std::vector<int> idsOf(ComponentView<Shape> view) {
    std::vector<int> ids;
    for (Shape* s : view) ids.push_back(s->id);
    return ids;
}
}  // namespace

// A view of a base type holds every derived kind in attachment order, whichever object slot the
// owner took, and follows the scene as components come and go.
TEST_F(SceneTest, ComponentViewsKeepAttachmentOrderAcrossKindsAndFollowTheScene) {
    auto& a = scene.create("a");
    auto& b = scene.create("b");
    // b was created second but gets its component first, so a view ordered by object would start
    // with 2 and not 1.
    b.add<Round>().id = 1;
    a.add<Other>();
    a.add<Square>().id = 2;
    b.add<Shape>().id = 3;
    EXPECT_EQ(idsOf(scene.components<Shape>()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scene.components<Round>().size(), 1u);

    auto& c = scene.create("c");
    c.add<Round>().id = 4;  // after the list was first asked for
    // Takes ids 1 and 3 with it, as both sit on b. The view is read before any step, so it must
    // already leave them out.
    scene.destroyNow(b);
    EXPECT_EQ(idsOf(scene.components<Shape>()), (std::vector<int>{2, 4}));  // gone at once
    EXPECT_EQ(scene.components<Shape>().size(), 2u);
    scene.step(0.1f);  // b's slot is reclaimed and c moves into it
    auto& d = scene.create("d");
    d.add<Square>().id = 5;
    EXPECT_EQ(idsOf(scene.components<Shape>()), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(scene.components<Round>().front()->id, 4);
    // Looking up by the base type finds the Round on c, even after the move. The reverse does not
    // hold: a has a Square, which is no Round.
    EXPECT_EQ(c.get<Shape>()->id, 4);
    EXPECT_EQ(a.get<Round>(), nullptr);
    EXPECT_EQ(a.getAll<Shape>().size(), 1u);
}

TEST_F(SceneTest, UnloadDropsPendingDestroysAndStartsSoTheNextStepTouchesNothingGone) {
    auto& a = scene.create("a");
    a.add<Probe>(&log, "a");  // created, waiting for its start
    auto& b = scene.create("b");
    scene.destroy(b);  // waiting for the end of the frame
    scene.unload();
    // Drops whatever was logged up to and including the unload, so any entry found later must come
    // from a component that should be gone.
    log.clear();
    scene.create("after");
    scene.step(0.1f);
    scene.step(0.1f);
    // A start left pending for the old Probe would have logged here, since the new object has no
    // component.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.objectCount(), 1u);
}

namespace {
struct Alarm : Component {
    int rang = 0;
    void ring() { ++rang; }
};
struct CountingSystem : SceneSystem {
    int begun = 0, stepped = 0;
    void beginFrame(Scene&) override { ++begun; }
    void fixedStep(Scene&, float) override { ++stepped; }
};
}  // namespace

TEST_F(SceneTest, APausedSceneStandsStillButItsSystemsStillSeeTheFrame) {
    auto& system = scene.addSystem<CountingSystem>();
    auto& o = scene.create("a");
    o.add<Probe>(&log, "a");
    auto& alarm = o.add<Alarm>();
    alarm.invoke(&Alarm::ring, "Ring", 0.5f);
    scene.tweens().move(o, {10, 0, 0}, 1);
    // One running step first, so that time, the tween and the alarm are all partly through when
    // the pause begins. A pause that reset them would then be noticed.
    scene.step(0.1f);
    const double time = scene.time().time;
    const size_t logged = log.size();
    const Vec3 at = o.position();
    // Taken as a reading because one step call may hold a number of fixed steps that this test
    // does not assume.
    const int steps = system.stepped;

    scene.setPaused(true);
    for (int i = 0; i < 60; ++i) scene.step(0.1f);
    // Compared exactly: sixty paused steps may not add even a rounding error to the clock.
    EXPECT_EQ(scene.time().time, time);
    EXPECT_EQ(scene.deltaTime(), 0);
    EXPECT_EQ(log.size(), logged);  // no frame or after-frame handler
    EXPECT_EQ(alarm.rang, 0);
    EXPECT_EQ(o.position(), at);
    EXPECT_EQ(system.stepped, steps);
    // One step before the pause and sixty during it: beginFrame runs once per step call, paused or
    // not, while fixedStep stops.
    EXPECT_EQ(system.begun, 61);  // input still reaches the widgets, and the mixer hears of it

    scene.setPaused(false);
    // Ten steps add 1.0 s to the 0.1 s from before the pause. That passes both the alarm's 0.5 s
    // and the tween's full second, so the object has arrived at x = 10.
    for (int i = 0; i < 10; ++i) scene.step(0.1f);
    EXPECT_NEAR(scene.time().time, time + 1.0, 1e-4);
    EXPECT_EQ(alarm.rang, 1);  // 0.5 s after it was set, counting game time only
    EXPECT_NEAR(o.position().x, 10, 1e-4f);
}
