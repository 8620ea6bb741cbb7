// Physics in a town-sized world: N kinematic bodies (half solid boxes, half sphere triggers,
// 5 to 10 units across) moving over 600 x 600 units.
//
//   BM_PhysicsStep      moving every body, then one fixed step (sync, pairs, events)
//   BM_PhysicsStepAmongStanding  the same among standing boxes without bodies (a town's
//                       buildings and kerbs, on a layer that meets no layer, as the game's are)
//   BM_PhysicsSync      the per-frame resync a query makes when nothing else did
//   BM_PhysicsRaycast   one camera-like ray from above, through the grid
//   BM_RaycastAllShapes the same rays tested against every collider, for comparison
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/Physics.h"

using namespace ft;

namespace {

struct Counter : Component {
    long* events;
    explicit Counter(long* e) : events(e) {}
    void onTriggerEnter(Collider&) { ++*events; }
    void onTriggerStay(Collider&) { ++*events; }
    void onTriggerExit(Collider&) { ++*events; }
    void onCollisionBegin(const Collision&) { ++*events; }
};

struct Town {
    static constexpr float kHalf = 300;
    Services services;
    Scene scene{services};
    Physics& physics = scene.addSystem<Physics>();
    std::vector<SceneObject*> bodies;
    std::vector<Vec3> velocity;
    long events = 0;
    std::mt19937 rng{12345};

    explicit Town(int n, int standing = 0) {
        std::uniform_real_distribution<float> pos(-kHalf, kHalf), size(5, 10), speed(-10, 10), ang(0, 360);
        for (int i = 0; i < n; ++i) {
            auto& o = scene.create("b");
            o.setPosition({pos(rng), 0, pos(rng)});
            o.setRotation(Quat::euler(0, ang(rng), 0));
            o.setLayer(i % 2 ? kCarLayer : kPassengerLayer);
            if (i % 2) {
                o.add<BoxCollider>(Vec3{size(rng) * 0.5f, 2, size(rng)});
            } else {
                o.add<SphereCollider>(size(rng) * 0.5f).setTrigger(true);
            }
            o.add<RigidBody>();
            o.add<Counter>(&events);
            bodies.push_back(&o);
            velocity.push_back({speed(rng), 0, speed(rng)});
        }
        // Standing boxes in rows across the town, out of every pair: rays still meet them.
        if (standing > 0)
            for (int l = 0; l < kLayerCount; ++l) physics.setLayersCollide(kDefaultLayer, l, false);
        int side = int(std::ceil(std::sqrt(float(standing))));
        float step = side > 0 ? 2 * kHalf / float(side) : 0;
        for (int i = 0; i < standing; ++i) {
            auto& o = scene.create("standing");
            o.setPosition({-kHalf + step * (float(i % side) + 0.5f), 0, -kHalf + step * (float(i / side) + 0.5f)});
            o.add<BoxCollider>(Vec3{step * 0.6f, 8, step * 0.6f});
        }
        physics.fixedStep(scene, 0.02f);
    }

    void move(float dt) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Vec3 p = bodies[i]->position() + velocity[i] * dt;
            if (p.x < -kHalf || p.x > kHalf) velocity[i].x = -velocity[i].x;
            if (p.z < -kHalf || p.z > kHalf) velocity[i].z = -velocity[i].z;
            bodies[i]->setPosition(p);
        }
    }

    // A ray from a camera high above the town towards a random point on the ground.
    std::pair<Vec3, Vec3> ray() {
        std::uniform_real_distribution<float> pos(-kHalf, kHalf);
        Vec3 eye{pos(rng) * 0.5f, 400, pos(rng) * 0.5f - 200};
        Vec3 target{pos(rng), 0, pos(rng)};
        return {eye, target - eye};
    }
};

void report(benchmark::State& state, const Physics& p) {
    state.counters["boxPairs"] = double(p.stats().boxPairs);
    state.counters["touching"] = double(p.stats().touchingPairs);
    state.counters["contacts"] = double(p.stats().contacts);
    state.counters["events"] = double(p.stats().events);
}

void BM_PhysicsStep(benchmark::State& state) {
    Town town(int(state.range(0)));
    for (auto _ : state) {
        town.move(0.02f);
        town.physics.fixedStep(town.scene, 0.02f);
    }
    report(state, town.physics);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepAmongStanding(benchmark::State& state) {
    Town town(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        town.move(0.02f);
        town.physics.fixedStep(town.scene, 0.02f);
    }
    report(state, town.physics);
    state.counters["colliders"] = double(town.physics.stats().colliders);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepAmongStanding)->Args({100, 2000})->Args({1000, 2000})->Unit(benchmark::kMicrosecond);

void BM_PhysicsSync(benchmark::State& state) {
    Town town(int(state.range(0)));
    for (auto _ : state) town.physics.syncTransforms();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsSync)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycast(benchmark::State& state) {
    Town town(int(state.range(0)));
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 1024; ++i) rays.push_back(town.ray());
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto& [o, d] = rays[i++ & 1023];
        auto h = town.physics.raycast(o, d, 1500);
        hits += h.has_value();
        benchmark::DoNotOptimize(h);
    }
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_PhysicsRaycast)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

void BM_RaycastAllShapes(benchmark::State& state) {
    Town town(int(state.range(0)));
    std::vector<WorldShape> shapes;
    for (auto* o : town.bodies) shapes.push_back(o->get<Collider>()->worldShape());
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 1024; ++i) rays.push_back(town.ray());
    size_t i = 0;
    for (auto _ : state) {
        auto& [o, d] = rays[i++ & 1023];
        Vec3 u = d.normalized();
        float best = 1500;
        for (auto& s : shapes)
            if (auto h = raycastShape(s, o, u, best)) best = h->distance;
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_RaycastAllShapes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
