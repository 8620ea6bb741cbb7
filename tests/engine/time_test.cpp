#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Scene.h"

using namespace ft;

namespace {

struct Ticker : Component {
    int fired = 0;
    void Tick() { ++fired; }
};

struct TimeTest : ::testing::Test {
    Services services;
    Scene scene{services};
    void run(float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) scene.step(dt);
    }
};

}  // namespace

TEST_F(TimeTest, NamedTimerFiresOnceAfterDelayAndCancelDropsEveryPendingRun) {
    auto& t = scene.create("t").add<Ticker>();
    t.invoke(&Ticker::Tick, "Tick", 1.0f);
    run(0.98f);
    EXPECT_EQ(t.fired, 0);
    run(0.05f);
    EXPECT_EQ(t.fired, 1);
    run(2);
    EXPECT_EQ(t.fired, 1);

    for (int i = 0; i < 5; ++i) t.invoke(&Ticker::Tick, "Tick", 0.5f);
    EXPECT_TRUE(t.isInvoking("Tick"));
    t.cancelInvoke("Tick");
    EXPECT_FALSE(t.isInvoking("Tick"));
    t.invoke(&Ticker::Tick, "Tick", 0.5f);  // a run scheduled after the cancel still fires
    run(1);
    EXPECT_EQ(t.fired, 2);
}

TEST_F(TimeTest, TimeScaleScalesFrameTimeAndTimers) {
    auto& t = scene.create("t").add<Ticker>();
    scene.timeScale().value = 2;
    t.invoke(&Ticker::Tick, "Tick", 1.0f);
    run(0.51f);
    EXPECT_EQ(t.fired, 1);
    EXPECT_FLOAT_EQ(scene.deltaTime(), 2.0f / 60);
}

TEST_F(TimeTest, TimerOfDestroyedComponentNeverRuns) {
    auto& o = scene.create("t");
    auto& t = o.add<Ticker>();
    t.invoke(&Ticker::Tick, "Tick", 0.1f);
    scene.destroyNow(o);
    run(0.5f);  // would crash or count if followed
    EXPECT_EQ(scene.timers().pending(), 0u);
}

TEST_F(TimeTest, TweensDefaultEaseLinearChainingAndStop) {
    auto& o = scene.create("o");
    bool done = false;
    scene.tweens().scale(o, Vec3::uniform(3), 1.0f).onComplete([&] {
        done = true;
        scene.tweens().scale(o, Vec3{}, 1.0f);  // chained from the completion
    });
    scene.step(0.5f);
    EXPECT_NEAR(o.localScale().x, 1 + 2 * applyEase(kDefaultEase, 0.5f), 1e-5);
    EXPECT_GT(o.localScale().x, 2.0f);  // the default ease is ahead of linear at mid-way
    scene.step(0.5f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o.localScale().x, 3);
    scene.step(0.25f);
    EXPECT_LT(o.localScale().x, 3);
    scene.tweens().stopAll(o);
    Vec3 at = o.localScale();
    scene.step(1);
    EXPECT_EQ(o.localScale(), at);  // stopped, not completed

    auto& m = scene.create("m");
    scene.tweens().move(m, {10, 0, 0}, 1).ease(Ease::Linear);
    scene.step(0.25f);
    EXPECT_NEAR(m.position().x, 2.5f, 1e-5);
}

TEST_F(TimeTest, FloatTweenUpdateCallbacksAndStopAllLeavesItAlone) {
    auto& o = scene.create("o");
    float v = 60;
    int updates = 0;
    scene.tweens().value(o, [&] { return v; }, [&](float x) { v = x; }, 0, 0.7f).onUpdate([&] { ++updates; });
    scene.tweens().stopAll(o);
    scene.step(0.35f);
    EXPECT_GT(v, 0);
    EXPECT_LT(v, 60);
    scene.step(0.35f);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(updates, 2);
}

TEST_F(TimeTest, LookAtTweenFacesThePoint) {
    auto& o = scene.create("o");
    scene.tweens().lookAt(o, {0, 0, -10}, 0.02f);
    scene.step(0.05f);
    Vec3 f = o.rotation().forward();
    EXPECT_NEAR(f.z, -1, 1e-4);
}

namespace {
struct Loader : Component {
    std::vector<float> seen;
    bool after = false;
    Routine fill(float duration) {
        float elapsed = 0;
        while (elapsed < duration) {
            seen.push_back(elapsed);
            elapsed += scene().deltaTime();
            co_await nextFrame();
        }
    }
    Routine run() {
        co_await fill(1.0f);
        after = true;
    }
    void onStart() { scene().startRoutine(*this, run()); }
};
}  // namespace

TEST_F(TimeTest, RoutineRunsEagerlyWaitsFramesAndNestedRoutinesResumeTheCaller) {
    auto& l = scene.create("l").add<Loader>();
    for (int i = 0; i < 4; ++i) scene.step(0.25f);
    EXPECT_EQ(l.seen, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
    EXPECT_FALSE(l.after);
    scene.step(0.25f);
    EXPECT_TRUE(l.after);
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(TimeTest, RoutineStopsWithItsObject) {
    auto& o = scene.create("l");
    o.add<Loader>();
    scene.step(0.25f);
    o.setActive(false);
    scene.step(0.25f);
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST(RandomTest, IntegerExcludesUpperBoundAndRealIncludesBoth) {
    Random r(42);
    std::set<int> ints;
    for (int i = 0; i < 200000; ++i) {
        ints.insert(r.integer(0, 3));
        float f = r.real(2, 3);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(r.integer(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next(), b.next());
}
