// Whole frames of the game's town, stepped headless the way the app steps it (this frame's input
// snapshot, then the scene at 1/60 s), after a few seconds of warm-up: the default start (three
// cars), the town after many purchases (about 40 cars, 40 passengers), and fleets of 10, 100 and
// 1,000 cars with as many passengers. The fleet comes from the save's level keys, as when a
// player returns; extra passengers come the way the game adds them.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocCounter.h"
#include "content/FirstRide.h"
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
constexpr int kMaxFillFrames = 120 * 60;

struct Fleet {
    int taxis, vans, buses;
    int passengers;  // at least; 0 keeps the starting crowd
};

class Town {
public:
    explicit Town(const Fleet& fleet, bool crashes = true) {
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
        // A returning player: the first ride's guide is long done.
        prefs.setInt(content::kGuideDoneKey, 1);
        game::GameController::Instance.reset();
        scene_ = std::make_unique<Scene>(services_, "Town");
        scene_->populate(content::buildGameScene);
        // A thousand cars in this town cannot roam long without touching: without crashes the
        // fleet stays whole, so the frame is measured with every car in it.
        if (!crashes) scene_->system<Physics>()->setLayersCollide(kCarLayer, kCarLayer, false);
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

private:
    Services services_;
    std::unique_ptr<Scene> scene_;
};

void runTown(benchmark::State& state, const Fleet& fleet, bool crashes = true) {
    Town town(fleet, crashes);
    // Cars come into the town one at a time where a reset point is free: a big fleet is let in
    // before the clock starts, or as much of it as the town takes in two game minutes.
    const int want = fleet.taxis + fleet.vans + fleet.buses;
    for (int f = 0; f < kWarmUpFrames || (town.cars() < want && f < kMaxFillFrames); ++f) town.step();
    state.counters["cars_at_start"] = town.cars();
    state.counters["passengers_at_start"] = town.passengers();
    uint64_t allocs = bench::allocationCount();
    for (auto _ : state) town.step();
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - allocs) / double(state.iterations());
    state.counters["cars_at_end"] = town.cars();
    state.counters["contacts"] = static_cast<double>(town.scene().system<Physics>()->stats().contacts);
    state.counters["objects"] = static_cast<double>(town.scene().objectCount());
}

void BM_TownDefault(benchmark::State& state) { runTown(state, {1, 1, 1, 0}); }
BENCHMARK(BM_TownDefault)->Unit(benchmark::kMicrosecond);

void BM_TownManyPurchases(benchmark::State& state) { runTown(state, {14, 13, 13, 40}); }
BENCHMARK(BM_TownManyPurchases)->Unit(benchmark::kMicrosecond);

// n cars split over the three classes, and n passengers; cars do not crash into each other.
void BM_TownFleet(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    runTown(state, {n - 2 * (n / 3), n / 3, n / 3, n}, false);
}
BENCHMARK(BM_TownFleet)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
