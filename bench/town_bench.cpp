// Whole frames of the game's town, stepped headless the way the app steps it (this frame's input
// snapshot, then the scene at 1/60 s), after a few seconds of warm-up: the default start (three
// cars), the same with the first ride's guide at work, the town after many purchases (about 40
// cars, 40 passengers), and fleets of 10 to 1,000 cars with as many passengers. The fleet comes
// from the save's level keys, as when a player returns; extra passengers come the way the game
// adds them. Besides the time, each case counts heap allocations per frame, over all frames and
// over the steady frames alone (those that make no object and start none: a passenger or effect
// spawned allocates its objects, and its components as they start).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

#include "bench/AllocCounter.h"
#include "game/guide/FirstRide.h"
#include "content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/services/Install.h"
#include "engine/time/Random.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/carController.h"

using namespace ft;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 4 * 60;
// A big fleet is let in before the clock starts: cars come in one at a time, 0.15 s apart, each
// at one of the 60 reset points with no car within 20 units. This town jams at about 800 cars
// (most of them standing), and then every reset point has a car by it: the fill ends when the
// whole fleet is in, or when no car has come in for a game minute, or after ten game minutes.
// cars_at_start and cars_at_end say how many the frame ran with; cars_waiting how many are
// still in line.
constexpr int kFillStallFrames = 60 * 60;
constexpr int kMaxFillFrames = 600 * 60;

struct Fleet {
    int taxis, vans, buses;
    int passengers;  // at least; 0 keeps the starting crowd
    bool crashes = true;
    bool guideDone = true;  // false: a new player, with the first ride's guide at work
};

class Town {
public:
    explicit Town(const Fleet& fleet) {
        services_.emplace<Random>(1);
        auto& screen = services_.get<Screen>();
        screen.width = 1280;
        screen.height = 720;
        services_.get<Input>();
        installPlatformServices(services_, Preferences::inMemory(), EventLog::inMemory());
        auto& prefs = services_.get<Preferences>();
        prefs.setInt("tLevel", fleet.taxis);
        prefs.setInt("vLevel", fleet.vans);
        prefs.setInt("bLevel", fleet.buses);
        // A returning player, unless asked: the first ride's guide is long done.
        if (fleet.guideDone) prefs.setInt(game::kGuideDoneKey, 1);
        game::GameController::Instance.reset();
        scene_ = std::make_unique<Scene>(services_, "Town");
        scene_->populate(content::buildGameScene);
        // A thousand cars in this town cannot roam long without touching: without crashes the
        // fleet stays whole, so the frame is measured with every car in it.
        if (!fleet.crashes) scene_->system<Physics>()->setLayersCollide(kCarLayer, kCarLayer, false);
        step();  // the controller starts and spawns the fleet
        auto& gc = *game::GameController::Instance;
        for (int n = passengers(); n < fleet.passengers; ++n) gc.AddOPChatracter();
    }
    ~Town() {
        scene_->unload();
        game::GameController::Instance.reset();
    }

    void step() {
        services_.get<Input>().beginFrame();
        scene_->step(kDt);
    }
    Scene& scene() { return *scene_; }
    int cars() const { return static_cast<int>(scene_->components<game::carController>().size()); }
    int passengers() const { return static_cast<int>(scene_->components<game::OPController>().size()); }
    int waiting() const { return static_cast<int>(game::GameController::Instance->carEntry().waiting()); }

    // Warm-up, then the fill (see kMaxFillFrames).
    void fill() {
        int stalled = 0;
        for (int f = 0; f < kWarmUpFrames || (waiting() > 0 && stalled < kFillStallFrames && f < kMaxFillFrames); ++f) {
            int before = cars();
            step();
            stalled = cars() > before ? 0 : stalled + 1;
        }
    }

private:
    Services services_;
    std::unique_ptr<Scene> scene_;
};

// Per fleet asked for: the frame's time and the cars it ran with, for the cost exponent.
struct FleetFrame {
    double seconds = 0;
    double cars = 0;
};
std::map<int, FleetFrame>& fleetFrames() {
    static std::map<int, FleetFrame> frames;
    return frames;
}

FleetFrame runTown(benchmark::State& state, const Fleet& fleet) {
    Town town(fleet);
    town.fill();
    Scene& scene = town.scene();
    state.counters["cars_at_start"] = town.cars();
    state.counters["passengers_at_start"] = town.passengers();
    uint64_t allocs = bench::allocationCount(), steadyAllocs = 0;
    int64_t steadyFrames = 0;
    uint64_t madeBefore = scene.objectsMade();
    double start = bench::threadCpuSeconds();
    for (auto _ : state) {
        uint64_t made = scene.objectsMade(), before = bench::allocationCount();
        town.step();
        // Steady: no object made in this frame, nor in the last one (where this frame starts it).
        if (scene.objectsMade() == madeBefore) {
            steadyAllocs += bench::allocationCount() - before;
            ++steadyFrames;
        }
        madeBefore = made;
    }
    FleetFrame frame{(bench::threadCpuSeconds() - start) / double(state.iterations()), double(town.cars())};
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - allocs) / double(state.iterations());
    state.counters["steady_allocs_per_frame"] = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0;
    state.counters["steady_frames"] = double(steadyFrames) / double(state.iterations());
    state.counters["cars_at_end"] = town.cars();
    state.counters["cars_waiting"] = town.waiting();
    state.counters["contacts"] = static_cast<double>(scene.system<Physics>()->stats().contacts);
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    return frame;
}

void BM_TownDefault(benchmark::State& state) { runTown(state, {1, 1, 1, 0}); }
// Each case runs a set number of frames (about a second here): left to choose, Google Benchmark
// would run a case several times over, and each run would fill its town again.
BENCHMARK(BM_TownDefault)->Iterations(60000)->Unit(benchmark::kMicrosecond);

// A new player's start: the guide plans its way now and then and traces it on screen every frame.
void BM_TownFirstRide(benchmark::State& state) { runTown(state, {1, 1, 1, 0, true, false}); }
BENCHMARK(BM_TownFirstRide)->Iterations(60000)->Unit(benchmark::kMicrosecond);

void BM_TownManyPurchases(benchmark::State& state) { runTown(state, {14, 13, 13, 40}); }
BENCHMARK(BM_TownManyPurchases)->Iterations(15000)->Unit(benchmark::kMicrosecond);

// n cars split over the three classes, and n passengers; cars do not crash into each other.
void BM_TownFleet(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    fleetFrames()[n] = runTown(state, {n - 2 * (n / 3), n / 3, n / 3, n, false});
}
BENCHMARK(BM_TownFleet)->Arg(10)->Iterations(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownFleet)->Arg(100)->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownFleet)->Arg(300)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownFleet)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

// How the frame's CPU time grows from 100 to 1,000 cars: t(1000) / t(100) = 10^exponent, by the fleet
// asked for (`by_fleet`) and by the cars the frames ran with (`by_cars`); 1 is linear. Read from
// the BM_TownFleet/100 and /1000 runs before it, so it needs them in the same filter.
void BM_TownCostExponent(benchmark::State& state) {
    auto& frames = fleetFrames();
    if (!frames.count(100) || !frames.count(1000)) {
        state.SkipWithError(
            "run it after BM_TownFleet/100 and BM_TownFleet/1000 (--benchmark_filter=TownFleet|TownCost)");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(frames.size());
    const FleetFrame& small = frames[100];
    const FleetFrame& large = frames[1000];
    double ratio = large.seconds / small.seconds;
    state.counters["by_fleet"] = std::log(ratio) / std::log(10.0);
    state.counters["by_cars"] = std::log(ratio) / std::log(large.cars / small.cars);
    state.counters["us_at_100"] = small.seconds * 1e6;
    state.counters["us_at_1000"] = large.seconds * 1e6;
}
BENCHMARK(BM_TownCostExponent)->Iterations(1);

}  // namespace
