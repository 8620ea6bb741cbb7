// Navigation costs in grid towns (roads 24 wide every 100 units, 2-unit cells): building the
// surface, one route query across a 600 x 600 town, whole frames of N agents roaming to random
// places, and the crowd's advice alone for 1,000 cars packed ever more densely.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavPathfinder.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "tests/engine/nav_town.h"

using namespace ft;

namespace {

NavSurfaceDesc town(float size = 600) { return navtown::grid(size, 100, 24); }

// Random points on the roads (each on a random road area).
std::vector<Vec3> roadPoints(const NavSurface& s, int count, uint64_t seed) {
    Random rng(seed);
    std::vector<Vec3> out;
    while (static_cast<int>(out.size()) < count) {
        const NavArea& a = s.areas()[rng.integer(0, static_cast<int>(s.areas().size()))];
        Vec3 p{rng.real(a.boundsMin().x + 4, a.boundsMax().x - 4), 0,
               rng.real(a.boundsMin().y + 4, a.boundsMax().y - 4)};
        if (s.isDrivable(p)) out.push_back(p);
    }
    return out;
}

void BM_NavSurfaceBuild(benchmark::State& state) {
    NavSurfaceDesc desc = town();
    for (auto _ : state) benchmark::DoNotOptimize(NavSurface::build(desc));
}
BENCHMARK(BM_NavSurfaceBuild)->Unit(benchmark::kMillisecond);

void BM_NavPathQuery(benchmark::State& state) {
    NavSurface surface = NavSurface::build(town());
    NavPathfinder finder(surface);
    std::vector<Vec3> points = roadPoints(surface, 512, 7);
    size_t i = 0;
    long long expanded = 0, queries = 0, corners = 0;
    for (auto _ : state) {
        NavPath p = finder.findPath(points[i % points.size()], points[(i + 1) % points.size()]);
        expanded += p.expandedCells;
        corners += static_cast<long long>(p.points.size());
        ++queries;
        ++i;
        benchmark::DoNotOptimize(p);
    }
    state.counters["cells/query"] = double(expanded) / double(queries);
    state.counters["points/query"] = double(corners) / double(queries);
}
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMicrosecond);

// Drives one agent like the game does: the same destination every frame, a new one on arrival.
struct Roamer : Component {
    NavAgent* agent = nullptr;
    const std::vector<Vec3>* places = nullptr;
    Random* rng = nullptr;
    Vec3 target;
    bool chosen = false;
    void onFrame() {
        Vec3 at = object().position();
        if (!chosen || distance(at, target) < 6.5f || (!agent->hasPath() && agent->planCount() > 0)) {
            target = (*places)[rng->integer(0, static_cast<int>(places->size()))];
            chosen = true;
        }
        agent->setDestination(target);
    }
};

// range(0) agents in a town range(1) units across.
void BM_NavCrowdFrame(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    Services services;
    Scene scene(services);
    NavSystem& nav = scene.addSystem<NavSystem>(NavSurface::build(town(static_cast<float>(state.range(1)))));
    std::vector<Vec3> places = roadPoints(nav.surface(), 4096, 11);
    std::vector<Vec3> starts = roadPoints(nav.surface(), agents, 13);
    Random rng(17);
    for (int k = 0; k < agents; ++k) {
        SceneObject& car = scene.create("car");
        car.setPosition(starts[k]);
        NavAgent& agent = car.add<NavAgent>();
        agent.speed = 15;
        Roamer& roamer = car.add<Roamer>();
        roamer.agent = &agent;
        roamer.places = &places;
        roamer.rng = &rng;
    }
    const float dt = 1.0f / 60;
    for (int f = 0; f < 120; ++f) scene.step(dt);  // past the first round of plans
    long long plansBefore = nav.stats().pathsPlanned;
    long long frames = 0;
    for (auto _ : state) {
        scene.step(dt);
        ++frames;
    }
    state.counters["plans/frame"] = double(nav.stats().pathsPlanned - plansBefore) / double(frames);
    int moving = 0;
    for (NavAgent* a : scene.components<NavAgent>()) moving += a->velocity().length() > 1;
    state.counters["moving"] = moving;
}
// 1000 agents in the 600 town is a standing jam; 1000 in a 1900 town has the density of 100 in 600.
BENCHMARK(BM_NavCrowdFrame)
    ->Args({10, 600})
    ->Args({100, 600})
    ->Args({1000, 600})
    ->Args({1000, 1900})
    ->Unit(benchmark::kMicrosecond);

// The crowd's part of a frame for 1,000 moving cars (the game's size and speed) spread over a square
// range(0) units across: each gets its advice and makes its careful last check, as a car does every
// frame. The cost per car should stay flat as the square shrinks and each car has more others near.
void BM_NavCrowdAdvise(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    NavCrowd crowd;
    Random rng(5);
    for (int k = 0; k < 1000; ++k) {
        CrowdMember m;
        m.position = {rng.real(0, side), rng.real(0, side)};
        float a = rng.real(0, 2 * kPi);
        m.heading = {std::cos(a), std::sin(a)};
        m.speed = m.maxSpeed = 15;
        m.radius = 5;
        m.halfLength = 6;
        m.moving = true;
        crowd.add(m);
    }
    crowd.build();
    const auto& members = crowd.members();
    const float step = 15.0f / 60;
    for (auto _ : state)
        for (int i = 0; i < static_cast<int>(members.size()); ++i) {
            const CrowdMember& m = members[i];
            Avoidance a = crowd.advise(m, m.position + m.heading * 4, m.heading, i, 60);
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(crowd.closesIn(m, m.position + m.heading * step, m.heading, i));
        }
    // How many others lie within the reach a car looks across, on average.
    const float reach = 41.5f;
    long long near = 0;
    for (const CrowdMember& m : members)
        for (const CrowdMember& o : members) near += &o != &m && (o.position - m.position).length() <= reach;
    state.counters["others_in_reach"] = double(near) / double(members.size());
    state.counters["s_per_car"] = benchmark::Counter(double(members.size()) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavCrowdAdvise)->Arg(1000)->Arg(520)->Arg(260)->Arg(130)->Unit(benchmark::kMicrosecond);

}  // namespace
