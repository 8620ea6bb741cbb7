// Reading the default town into the renderer's draw list, once per frame of the window: the
// walk over every object, the camera, the panels, the HUD and the markers, and the roads' cut at
// their crossings. Reports the items it makes and the heap allocations per read (the list keeps
// its storage from one frame to the next).
#ifdef FT_HAVE_RENDER
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Runtime.h"
#include "bench/AllocCounter.h"
#include "engine/view/Screen.h"
#include "render/SceneDraw.h"

namespace {

// The town a few seconds after it came up, in a throwaway save folder.
struct PlayedTown {
    app::Runtime runtime;
    explicit PlayedTown(const app::Options& o) : runtime(o, [](const std::string&) {}) {
        runtime.start();
        while (!runtime.inGame()) runtime.frame(1.0f / 60.0f);
        for (int f = 0; f < 5 * 60; ++f) runtime.frame(1.0f / 60.0f);
    }
};

app::Options benchOptions() {
    app::Options o;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "faretown-scene-draw-bench";
    std::filesystem::remove_all(dir);
    o.dataDir = dir.string();
    return o;
}

void BM_SceneDrawDefaultTown(benchmark::State& state) {
    PlayedTown town(benchOptions());
    ft::Scene& scene = *town.runtime.scene();
    const ft::Screen& screen = town.runtime.services().get<ft::Screen>();
    ft::render::SceneDraw draw;
    ft::render::DrawList list;
    draw.fill(scene, screen, list);  // the name caches and the list's storage fill once
    uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        draw.fill(scene, screen, list);
        benchmark::DoNotOptimize(list.meshes.data());
    }
    double reads = static_cast<double>(state.iterations());
    state.counters["allocs_per_read"] = static_cast<double>(bench::allocationCount() - before) / reads;
    state.counters["meshes"] = static_cast<double>(list.meshes.size());
    state.counters["billboards"] = static_cast<double>(list.billboards.size());
    state.counters["ui_items"] = static_cast<double>(list.ui.size());
    state.counters["objects"] = static_cast<double>(scene.objectCount());
}
BENCHMARK(BM_SceneDrawDefaultTown)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
