// The self-playing demo run headless, the way `faretown --headless --autoplay` runs it, from a fresh
// save in a folder of its own: 600 game seconds of seed 3 (speed as game seconds per real second,
// `x_real_time`), and ten game hours of seed 3, each hour's speed and fleet reported on its own
// (`hourN_x` and `hourN_cars`, the cars in town at the hour's end), to show how the frame's cost
// grows with the fleet the demo buys. Each case is one run: a run's game is the same every time.
// The time is the thread's CPU time, not the wall clock: on a shared machine the wall clock
// measures the other loads as much as the game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Session.h"
#include "bench/AllocCounter.h"
#include "engine/scene/Scene.h"
#include "game/vehicles/carController.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;

// A fresh save folder for one run, removed after it.
class RunFolder {
public:
    explicit RunFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("faretown-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~RunFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

// One self-playing run of seed 3 from a fresh save; open() is false (and the case skipped) when the
// session cannot start.
struct SelfPlay {
    RunFolder folder;
    std::ostringstream out, err;
    app::Session session;
    explicit SelfPlay(double seconds) : folder("selfplay-bench"), session(options(seconds, folder), out, err) {}
    static app::Options options(double seconds, const RunFolder& folder) {
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.seed = 3;
        o.seconds = seconds;
        o.dataDir = folder.path();
        return o;
    }
    bool open(benchmark::State& state) {
        std::string error;
        if (session.open(error)) return true;
        state.SkipWithError(error.c_str());
        return false;
    }
};

int carsInTown(app::Session& session) {
    ft::Scene* scene = session.runtime().scene();
    return scene ? static_cast<int>(scene->components<game::carController>().size()) : 0;
}

// Plays `seconds` of game time in segments of `segmentSeconds`; segment(i, cpuSeconds) after each.
template <class F>
void play(app::Session& session, double seconds, double segmentSeconds, F&& segment) {
    const auto segmentFrames = static_cast<long long>(segmentSeconds * 60);
    const auto segments = static_cast<long long>(seconds / segmentSeconds);
    for (long long s = 0; s < segments; ++s) {
        double start = bench::threadCpuSeconds();
        for (long long f = 0; f < segmentFrames; ++f)
            if (!session.frame(kDt)) return;
        segment(s, bench::threadCpuSeconds() - start);
    }
}

void BM_SelfPlay600s(benchmark::State& state) {
    for (auto _ : state) {
        SelfPlay run(600);
        if (!run.open(state)) return;
        app::Session& session = run.session;
        double real = 0;
        play(session, 600, 600, [&](long long, double seconds) { real = seconds; });
        state.counters["x_real_time"] = 600 / real;
        state.counters["cars_at_end"] = carsInTown(session);
        session.finish();
    }
}
BENCHMARK(BM_SelfPlay600s)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SelfPlayTenHours(benchmark::State& state) {
    for (auto _ : state) {
        SelfPlay run(36000);
        if (!run.open(state)) return;
        app::Session& session = run.session;
        double first = 0, last = 0;
        play(session, 36000, 3600, [&](long long hour, double seconds) {
            std::string n = std::to_string(hour + 1);
            state.counters["hour" + n + "_x"] = 3600 / seconds;
            state.counters["hour" + n + "_cars"] = carsInTown(session);
            if (hour == 0) first = seconds;
            last = seconds;
        });
        // The aim: the last hour at least half as fast as the first.
        state.counters["last_over_first_speed"] = first / last;
        session.finish();
    }
}
BENCHMARK(BM_SelfPlayTenHours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
