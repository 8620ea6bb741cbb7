// Runtime core costs, each in a scene of 10,000 live objects: one frame handler call, one named
// timer scheduled and fired, one float tween advanced a frame, and a ten-object prefab spawned,
// lived one frame and destroyed. Steady frames should make no heap allocation: each benchmark
// reports allocs_per_frame (or per spawn) from the counting operator new.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocCounter.h"
#include "engine/scene/Scene.h"

using namespace ft;

namespace {

constexpr int kAlive = 10000;
constexpr float kDt = 1.0f / 60.0f;

struct Spinner : Component {
    float angle = 0;
    void onFrame() { angle += 1.5f; }
};

// Re-arms itself for the next frame every time it fires.
struct Ticker : Component {
    long long fired = 0;
    void onStart() { invoke(&Ticker::tick, "Tick", kDt * 0.5f); }
    void tick() {
        ++fired;
        invoke(&Ticker::tick, "Tick", kDt * 0.5f);
    }
};

struct Marker : Component {
    int value = 0;
};

// Per-item time as a counter: seconds for `items` items, shown with an SI prefix (n = ns).
benchmark::Counter perItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void reportAllocs(benchmark::State& state, uint64_t before, const char* name) {
    state.counters[name] = double(bench::allocationCount() - before) / double(state.iterations());
}

void BM_FrameDispatch(benchmark::State& state) {
    Services services;
    Scene scene(services);
    for (int i = 0; i < kAlive; ++i) scene.create("spinner").add<Spinner>();
    scene.step(kDt);  // starts them
    scene.step(kDt);
    uint64_t allocs = bench::allocationCount();
    for (auto _ : state) scene.step(kDt);
    reportAllocs(state, allocs, "allocs_per_frame");
    state.counters["per_component"] = perItem(kAlive);
    if (scene.find("spinner")->get<Spinner>()->angle == 0) state.SkipWithError("frame handlers did not run");
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

void BM_TimerScheduleAndFire(benchmark::State& state) {
    Services services;
    Scene scene(services);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kAlive; ++i) tickers.push_back(&scene.create("ticker").add<Ticker>());
    for (int f = 0; f < 3; ++f) scene.step(kDt);
    long long firedBefore = tickers.front()->fired;
    uint64_t allocs = bench::allocationCount();
    for (auto _ : state) scene.step(kDt);
    reportAllocs(state, allocs, "allocs_per_frame");
    state.counters["per_timer"] = perItem(kAlive);
    if (tickers.front()->fired - firedBefore != static_cast<long long>(state.iterations()))
        state.SkipWithError("a timer did not fire once per frame");
}
BENCHMARK(BM_TimerScheduleAndFire)->Unit(benchmark::kMicrosecond);

void BM_FloatTweenFrame(benchmark::State& state) {
    Services services;
    Scene scene(services);
    std::vector<float> values(kAlive, 0.0f);
    for (int i = 0; i < kAlive; ++i) {
        SceneObject& o = scene.create("tweened");
        float* v = &values[i];
        scene.tweens().value(
            o, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e7f);
    }
    scene.step(kDt);
    scene.step(kDt);
    uint64_t allocs = bench::allocationCount();
    for (auto _ : state) scene.step(kDt);
    reportAllocs(state, allocs, "allocs_per_frame");
    state.counters["per_tween"] = perItem(kAlive);
    if (scene.tweens().count() != kAlive || values[0] <= 0) state.SkipWithError("tweens did not advance");
}
BENCHMARK(BM_FloatTweenFrame)->Unit(benchmark::kMicrosecond);

// Root with a frame handler, nine children with a plain component each.
SceneObject& buildTen(Scene& s) {
    SceneObject& root = s.create("Ten");
    root.add<Spinner>();
    for (int i = 0; i < 9; ++i) s.create("Part", &root).add<Marker>();
    return root;
}

void BM_PrefabSpawnDestroy(benchmark::State& state) {
    Services services;
    Scene scene(services);
    for (int i = 0; i < kAlive; ++i) scene.create("resident").add<Marker>();
    Prefab ten{"Ten", buildTen};
    scene.step(kDt);
    uint64_t allocs = bench::allocationCount();
    for (auto _ : state) {
        SceneObject& o = scene.spawn(ten, {1, 0, 2});
        scene.destroy(o);
        scene.step(kDt);  // starts it, runs its frame, destroys and reclaims it
    }
    reportAllocs(state, allocs, "allocs_per_spawn");
    if (scene.objectCount() != kAlive) state.SkipWithError("spawned objects were not reclaimed");
}
BENCHMARK(BM_PrefabSpawnDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
