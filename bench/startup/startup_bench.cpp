// Start-up time on this machine (llvmpipe): the whole start-up up to
// DemoTime 0 and its texture-pack step, as veltrano-render --timings
// --loading-screen measures them, with the texture pack decoded by a single
// thread (the GL thread itself) or by worker threads beside it. Every run is
// a fresh process that opens its own window, because the start-up's cost is
// largely fresh memory, which only a new process pays as the show does. Each
// line is the median of the runs; the summary gives the speed-up of one
// worker per core over the single thread, measured in this one run.
//
//   build/bench/startup/startup_bench [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "assets/texture_bank.h"
#include "offline_renderer.h"
#include "platform/offscreen_context.h"
#include "platform/program_folders.h"
#include "program/diagnostics.h"

namespace {

// Wall-clock times of the start-up, and the processor time the GL thread
// and the whole process spent opening the context and starting up: on a
// shared machine the wall clock follows the load, while the GL thread's
// time is the critical path an idle machine would see.
struct StartupRun {
    double wholeMs = 0, texturePackMs = 0, glThreadCpuMs = 0, processCpuMs = 0;
};

double cpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Runs the start-up in a child process with `threads` decoding threads.
bool runStartupOnce(int threads, StartupRun* run) {
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        textureBank.setDecodeThreads(threads);
        OfflineRenderer renderer;
        std::string error;
        StartupRun result;
        const double glThreadStart = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const double processStart = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        if (renderer.open({}, 0, 0, &error) == platform::OffscreenResult::Ok) {
            result.glThreadCpuMs = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - glThreadStart;
            result.processCpuMs = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
            for (const StartupStep& step : startupTimings()) {
                result.wholeMs += step.milliseconds;
                if (step.name == "texture pack") result.texturePackMs = step.milliseconds;
            }
        }
        const bool written = write(channel[1], &result, sizeof result) == ssize_t(sizeof result);
        _exit(written && result.wholeMs > 0 ? 0 : 1);
    }
    close(channel[1]);
    const bool read = child > 0 && ::read(channel[0], run, sizeof *run) == ssize_t(sizeof *run);
    close(channel[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Whole start-up times of every run, by thread count, for the summary.
std::map<int, std::vector<double>> wholeByThreads;

void startup(benchmark::State& state) {
    const int threads = int(state.range(0));
    for (auto _ : state) {
        StartupRun run;
        if (!runStartupOnce(threads, &run)) {
            state.SkipWithError("the start-up failed in the child process");
            return;
        }
        state.SetIterationTime(run.wholeMs / 1000);
        state.counters["texture_pack_ms"] = run.texturePackMs;
        state.counters["gl_thread_cpu_ms"] = run.glThreadCpuMs;
        state.counters["process_cpu_ms"] = run.processCpuMs;
        wholeByThreads[threads].push_back(run.wholeMs);
    }
}

void printSpeedUp(int cores) {
    if (wholeByThreads[0].empty() || wholeByThreads[cores].empty()) return;
    const double single = median(wholeByThreads[0]), all = median(wholeByThreads[cores]);
    std::printf("median whole start-up: single thread %.1f ms, %d decoding threads %.1f ms, ratio %.2f\n", single,
                cores, all, single / all);
}

}  // namespace

int main(int argc, char** argv) {
    diagnostics::setProgramName("startup_bench");
    // Runs of different thread counts take turns, so a change in the shared
    // machine's load falls on all of them alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (chdir(VELTRANO_RUN_DIR) != 0) {
        diagnostics::print("cannot enter %s", VELTRANO_RUN_DIR);
        return 1;
    }
    program_folders::settleLogFolder();
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    // 0: the GL thread decodes every payload itself, as a single thread.
    benchmark::internal::Benchmark* runs = benchmark::RegisterBenchmark("startup", startup);
    runs->ArgName("decode_threads")->Arg(0)->Arg(1);
    if (cores > 1) runs->Arg(cores);
    runs->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSpeedUp(cores);
    return 0;
}
