// Frame time of each scene of the show on this machine (llvmpipe, 800 x 600):
// the offline renderer draws evenly spaced frames across the scene's window
// and the table reports the median milliseconds per frame (draw, finish and
// read-back), with the fastest and slowest frame beside it.
//
//   build/bench/scenes/scene_frame_times
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "offline_renderer.h"
#include "platform/program_folders.h"
#include "program/diagnostics.h"

namespace {

constexpr int kFramesPerScene = 21;  // the first only closes the pre-roll

struct SceneWindow {
    const char* name;
    int64_t start, end;
};

constexpr SceneWindow kScenes[] = {
    {"title", 0, 6000},
    {"soldiers_field", 6000, 20000},
    {"texture_sequence", 22000, 37000},
    {"stop_card", 37000, 40000},
    {"clouds", 40000, 50000},
    {"bump_tunnel", 50000, 60000},
    {"lava_grotto", 60000, 68500},
    {"hedgehog", 68500, 77000},
    {"cube_reflection", 77000, 87500},
    {"torus_stripes", 87500, 98000},
    {"bubbles", 98000, 111000},
    {"caustics_tunnel", 111000, 123500},
    {"ribbon_glow", 123500, 133000},
    {"rotating_mesh", 133000, 143000},
    {"underwater_pool", 143000, 156000},
    {"ribbon_tree", 156000, 165000},
    {"blobs", 165000, 180000},
    {"end_card", 189000, 200000},
};

OfflineRenderer renderer;

using Clock = std::chrono::steady_clock;

void recordFinish(int64_t, const png::Image&, void* user) {
    static_cast<std::vector<Clock::time_point>*>(user)->push_back(Clock::now());
}

// Milliseconds of each frame after the first, at evenly spaced times
// strictly inside the window.
std::vector<double> frameMilliseconds(const SceneWindow& scene) {
    const int64_t step = (scene.end - scene.start) / (kFramesPerScene + 1);
    std::vector<int64_t> times;
    for (int k = 1; k <= kFramesPerScene; ++k) times.push_back(scene.start + k * step);
    std::vector<Clock::time_point> finished;
    renderer.render(times, step, recordFinish, &finished);
    std::vector<double> ms;
    for (size_t k = 1; k < finished.size(); ++k)
        ms.push_back(std::chrono::duration<double, std::milli>(finished[k] - finished[k - 1]).count());
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void sceneFrameTime(benchmark::State& state, const SceneWindow& scene) {
    for (auto _ : state) {
        const std::vector<double> ms = frameMilliseconds(scene);
        const double typical = median(ms);
        state.SetIterationTime(typical / 1000);
        state.counters["median_ms"] = typical;
        state.counters["min_ms"] = *std::min_element(ms.begin(), ms.end());
        state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    }
}

}  // namespace

int main(int argc, char** argv) {
    diagnostics::setProgramName("scene_frame_times");
    benchmark::Initialize(&argc, argv);
    // The show's data files live in the run folder.
    if (chdir(VELTRANO_RUN_DIR) != 0) {
        diagnostics::print("cannot enter %s", VELTRANO_RUN_DIR);
        return 1;
    }
    program_folders::settleLogFolder();
    std::string error;
    if (renderer.open({}, 0, 0, &error) != platform::OffscreenResult::Ok) {
        diagnostics::print("%s", error.c_str());
        return 1;
    }
    for (const SceneWindow& scene : kScenes)
        benchmark::RegisterBenchmark(scene.name, sceneFrameTime, scene)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
