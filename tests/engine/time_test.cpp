#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/Scene.h"

using namespace ft;

namespace {

struct Ticker : Component {
    int fired = 0;
    int* tally = nullptr;  // outlives the component, so a run after its end can be counted
    void Tick() {
        ++fired;
        if (tally) ++*tally;
    }
};

struct TimeTest : ::testing::Test {
    Services services;
    Scene scene{services};
    void run(float seconds, float dt = 1.0f / 60) {
        // The small margin keeps rounding in the summed frame times from adding one more frame. A
        // length that is no multiple of dt is overshot.
        for (float t = 0; t < seconds - 1e-6f; t += dt) scene.step(dt);
    }
};

}  // namespace

TEST_F(TimeTest, NamedTimerFiresOnceAfterDelayAndCancelDropsEveryPendingRun) {
    auto& t = scene.create("t").add<Ticker>();
    t.invoke(&Ticker::Tick, "Tick", 1.0f);
    // This takes 59 frames, about 0.983 s, so the timer is not yet due; the three frames after it
    // reach 1.033 s.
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
    // One from before and one from the run armed after the cancel; the five cancelled ones add
    // nothing.
    EXPECT_EQ(t.fired, 2);
}

namespace {
// Rings once when its timer comes due, noting when; may arm a follow-up from inside the pass.
struct Bell : Component {
    // Shared by all bells of a test, follow-ups included, so the order numbers tell which of two
    // equal due times was scheduled first.
    struct Log {
        std::vector<std::tuple<double, double, int>> rung;  // (time rung, due, order scheduled)
        int scheduled = 0;
    }* log = nullptr;
    double due = 0;
    int order = 0;
    // Negative means no follow-up; 0 is a real delay. A follow-up bell keeps this default, so the
    // chain ends after one.
    float followUp = -1;
    void arm(float delay) {
        due = scene().time().time + delay;
        order = log->scheduled++;
        invoke(&Bell::ring, "Ring", delay);
    }
    void ring() {
        log->rung.emplace_back(scene().time().time, due, order);
        if (followUp < 0) return;
        auto& next = scene().create("next").add<Bell>();
        next.log = log;
        next.arm(followUp);
    }
};
}  // namespace

TEST_F(TimeTest, TimersRingInTheirFrameInDueThenScheduleOrderFromNearToFarAhead) {
    Bell::Log log;
    // Same moments, moments inside one frame, up to far beyond a quarter of a minute; some arm a
    // follow-up that is due at once (same pass) or far ahead.
    const std::pair<float, float> table[] = {
        {0.5f, -1},    {0.5f, -1},     {0.01f, -1}, {0, -1},      {1.0f / 60, 0}, {3, -1},        {16, -1},
        {16.1f, 0},    {40, -1},       {25.5f, 20}, {7.25f, -1},  {16, -1},       {0.2f, 0.004f}, {0.3f, 30},
        {59.9f, -1},   {0.5f, 0},      {0.51f, -1}, {0.505f, -1},  // inside one 1/64 s slot, the later one scheduled first
        {20.001f, -1}, {4.5f, 15.51f},  // far ahead, then a nearer one arriving in the same slot
    };
    for (auto [delay, followUp] : table) {
        auto& b = scene.create("bell").add<Bell>();
        b.log = &log;
        b.followUp = followUp;
        b.arm(delay);
    }
    // 4800 frames make 80 s, and the 300 at triple speed add 10 more. That is well past the last
    // due moment, 59.9 s.
    for (int frame = 0; frame < 80 * 60; ++frame) {
        // At triple speed a frame covers 0.05 s, a little over three slots of 1/64 s.
        scene.timeScale().value = frame >= 600 && frame < 900 ? 3.0f : 1.0f;  // several slots a frame
        double before = scene.time().time;
        size_t rungBefore = log.rung.size();
        scene.step(1.0f / 60);
        for (size_t k = rungBefore; k < log.rung.size(); ++k) {
            auto [at, due, order] = log.rung[k];
            EXPECT_LE(due, at + 1e-7) << "bell " << order << " rang early";
            // The first frame is left out because a bell with delay 0 is due at time 0, which is
            // not later than the time before that frame.
            if (frame > 0) {
                EXPECT_GT(due, before + 1e-7) << "bell " << order << " rang a frame late";
            }
        }
    }
    EXPECT_EQ(log.rung.size(), static_cast<size_t>(log.scheduled));
    // 20 rows in the table, 7 of them with a follow-up of 0 or more.
    EXPECT_EQ(log.scheduled, 20 + 7);
    for (size_t k = 1; k < log.rung.size(); ++k) {
        auto [at0, due0, order0] = log.rung[k - 1];
        auto [at1, due1, order1] = log.rung[k];
        EXPECT_TRUE(due0 < due1 || (due0 == due1 && order0 < order1)) << "bells " << order0 << ", " << order1;
    }
    EXPECT_EQ(scene.timers().pending(), 0u);
}

TEST_F(TimeTest, TimeScaleScalesFrameTimeAndTimers) {
    auto& t = scene.create("t").add<Ticker>();
    scene.timeScale().value = 2;
    t.invoke(&Ticker::Tick, "Tick", 1.0f);
    // 31 frames of 2/60 s make about 1.033 s of scaled time, enough for the 1 s timer after half a
    // second of real time.
    run(0.51f);
    EXPECT_EQ(t.fired, 1);
    EXPECT_FLOAT_EQ(scene.deltaTime(), 2.0f / 60);
}

TEST_F(TimeTest, PendingNamedTimersAreListedInFiringOrderWithoutCancelledOrDeadOnes) {
    auto& a = scene.create("a").add<Ticker>();
    auto& b = scene.create("b").add<Ticker>();
    auto& gone = scene.create("gone").add<Ticker>();
    a.invoke(&Ticker::Tick, "Far", 100.0f);  // beyond the near slots
    a.invoke(&Ticker::Tick, "Soon", 0.5f);
    b.invoke(&Ticker::Tick, "Soon", 0.25f);
    b.invoke(&Ticker::Tick, "Dropped", 0.1f);
    b.cancelInvoke("Dropped");
    gone.invoke(&Ticker::Tick, "Soon", 0.3f);
    scene.destroyNow(gone.object());
    scene.destroy(scene.create("later"), 2.0f);  // a delayed destroy is no named timer
    std::vector<std::pair<std::string, std::string>> seen;
    std::vector<double> due;
    for (const PendingTimer& t : scene.timers().pendingNamed()) {
        seen.emplace_back(t.owner->object().name, timerName(t.nameId));
        due.push_back(t.due);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"b", "Soon"}, {"a", "Soon"}, {"a", "Far"}}));
    // No step has run, so the clock is at 0 and each due time equals its delay. These delays are
    // exact in binary, which allows an exact comparison.
    EXPECT_EQ(due, (std::vector<double>{0.25, 0.5, 100}));
}

TEST_F(TimeTest, TimerOfDestroyedComponentNeverRuns) {
    // Destroyed at once, and by a delayed destroy that comes due before the timer; a live
    // neighbour's timer at the same moment shows the timers did fire.
    for (float destroyDelay : {-1.0f, 0.05f}) {
        SCOPED_TRACE(destroyDelay);
        int goneRuns = 0, liveRuns = 0;
        auto& o = scene.create("t");
        auto& t = o.add<Ticker>();
        t.tally = &goneRuns;
        t.invoke(&Ticker::Tick, "Tick", 0.1f);
        t.invoke(&Ticker::Tick, "Tock", 0.3f);
        auto& live = scene.create("live").add<Ticker>();
        live.tally = &liveRuns;
        live.invoke(&Ticker::Tick, "Tick", 0.1f);
        if (destroyDelay < 0) scene.destroyNow(o);
        else scene.destroy(o, destroyDelay);
        run(0.5f);  // would crash or count if followed
        EXPECT_EQ(goneRuns, 0);
        EXPECT_EQ(liveRuns, 1);
        EXPECT_EQ(scene.timers().pending(), 0u);
        scene.destroyNow(live.object());
    }
}

TEST_F(TimeTest, TweensDefaultEaseLinearChainingAndStop) {
    auto& o = scene.create("o");
    bool done = false;
    scene.tweens().scale(o, Vec3::uniform(3), 1.0f).onComplete([&] {
        done = true;
        scene.tweens().scale(o, Vec3{}, 1.0f);  // chained from the completion
    });
    scene.step(0.5f);
    // The scale runs from 1 to 3, so half-way in time it is 1 plus 2 times the eased half.
    EXPECT_NEAR(o.localScale().x, 1 + 2 * applyEase(kDefaultEase, 0.5f), 1e-5);
    EXPECT_GT(o.localScale().x, 2.0f);  // the default ease is ahead of linear at mid-way
    scene.step(0.5f);
    EXPECT_TRUE(done);
    // The tween chained in the completion has not moved the scale yet; it starts from 3 and
    // shrinks with the next step.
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
    scene.tweens()
        .value(
            o, [&] { return v; }, [&](float x) { v = x; }, 0, 0.7f)
        .onUpdate([&] { ++updates; });
    // The tween is tied to o, yet stopAll on o does not end it; the value still runs from 60 to 0
    // in two steps of 0.35 s.
    scene.tweens().stopAll(o);
    scene.step(0.35f);
    EXPECT_GT(v, 0);
    EXPECT_LT(v, 60);
    scene.step(0.35f);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(updates, 2);
}

// Callbacks of ended tweens are let go at once (what they hold goes with them), and the tweens
// that come after run their own.
TEST_F(TimeTest, EndedTweensLetTheirCallbacksGoAndLaterOnesRunTheirOwn) {
    auto& o = scene.create("o");
    // A probe for lifetime: the callbacks below hold copies, and the weak pointer expires once the
    // last copy is gone.
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::vector<std::string> ran;
    TweenId stopped = scene.tweens().move(o, {1, 0, 0}, 1).onComplete([held, &ran] { ran.push_back("stopped"); }).id();
    scene.tweens().scale(o, {2, 2, 2}, 0.1f).onUpdate([held] {}).onComplete([&ran] { ran.push_back("first"); });
    held.reset();
    scene.step(0.2f);
    EXPECT_FALSE(watch.expired());  // the stopped-to-be tween still holds it
    scene.tweens().stop(stopped);
    scene.step(0.1f);
    EXPECT_TRUE(watch.expired());
    for (const char* name : {"second", "third"}) {
        std::string n = name;
        scene.tweens().scale(o, {1, 1, 1}, 0.1f).onComplete([n, &ran] { ran.push_back(n); });
        scene.step(0.2f);
    }
    // "stopped" is missing because stopping a tween drops its completion without running it.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(TimeTest, LookAtTweenFacesThePoint) {
    auto& o = scene.create("o");
    scene.tweens().lookAt(o, {0, 0, -10}, 0.02f);
    // One step longer than the whole tween still lands on its end.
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
            // The frame's time is added before the wait, so the loop condition is tested again
            // only in the following frame.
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
    // The fourth step records 0.75 and brings elapsed to 1, but the loop is then waiting. The
    // fifth step ends it, and the caller goes on in that same step.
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
    // An inactive object is enough to end its routine; the object is not destroyed.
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
    // An empty range gives back its lower bound.
    EXPECT_EQ(r.integer(5, 5), 5);
    // Equal seeds must give equal sequences.
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next(), b.next());
}
