// The capture's cost over rendering alone: one section of the show (by
// default 40-50 s, the clouds) drawn at 60 fps into the off-screen target at
// 800 x 600 and 1920 x 1080, drawn alone and captured to an .mp4 with the
// default settings (read-back, colour conversion, H.264 and AAC on the
// worker threads), twice each after a warm-up pass. Reports frames per
// second of both and the overhead, in wall time and in the process's CPU
// time per frame (the machine's other load moves the first; the second says
// what an idle machine would see when drawing alone already keeps every
// core busy), and the capture's worker threads' CPU time as a share of the
// drawing threads' in the same passes, which the machine's drift between
// passes cannot move.
//
//   build/bench/capture/capture_overhead [FROM_MS TO_MS [WxH ...] [--preset P | --crf N ...]]
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "capture_options.h"
#include "capture_pipeline.h"
#include "capture_session.h"
#include "soundtrack.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU time of the threads that draw: this one (the GL thread) and the GL
// driver's own. The rest of the process's time is the capture's workers.
double drawingCpuSeconds() {
    double seconds = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream commFile(task.path() / "comm"), schedFile(task.path() / "schedstat");
        std::string comm;
        double nanoseconds = 0;
        std::getline(commFile, comm);
        schedFile >> nanoseconds;
        const bool glThread = task.path().filename() == std::to_string(getpid());
        if (glThread || comm.rfind("llvmpipe", 0) == 0) seconds += nanoseconds * 1e-9;
    }
    return seconds;
}

struct Run {
    int64_t frames = 0;
    double wallSeconds = 0, cpuSeconds = 0, drawingSeconds = 0;

    void add(const Run& other) {
        frames += other.frames, wallSeconds += other.wallSeconds, cpuSeconds += other.cpuSeconds,
            drawingSeconds += other.drawingSeconds;
    }
    double framesPerSecond() const { return double(frames) / wallSeconds; }
    double cpuMillisecondsPerFrame() const { return cpuSeconds * 1000 / double(frames); }
    // The workers' CPU time over the drawing's in the same passes: free of the
    // drift between passes, but without the read-back on the GL thread.
    double workersShare() const { return (cpuSeconds - drawingSeconds) / drawingSeconds; }
};

// One pass over the section, drawn alone or captured.
Run measure(const CaptureOptions& options, const Soundtrack* soundtrack, bool capture) {
    const std::atomic<int> never{0};
    std::string error;
    CapturePipeline pipeline;
    if (capture && !pipeline.start(options, soundtrack, sectionFrames(options), &error)) {
        std::fprintf(stderr, "capture_overhead: %s\n", error.c_str());
        std::exit(1);
    }
    const Clock::time_point start = Clock::now();
    const double cpuStart = cpuSeconds(), drawingStart = drawingCpuSeconds();
    const int64_t frames = captureSection(options, capture ? &pipeline : nullptr, never, nullptr, &error);
    if (capture && !pipeline.finish(&error)) std::fprintf(stderr, "capture_overhead: %s\n", error.c_str());
    return {frames, std::chrono::duration<double>(Clock::now() - start).count(), cpuSeconds() - cpuStart,
            drawingCpuSeconds() - drawingStart};
}

// A first pass, not counted, brings the machine to the speed it keeps under
// load; then drawn, captured, captured, drawn, so that a machine whose speed
// drifts over the minutes this takes weighs on both sides alike.
void measureBoth(const CaptureOptions& options, const Soundtrack* soundtrack, Run* render, Run* capture) {
    measure(options, soundtrack, false);
    for (bool captured : {false, true, true, false})
        (captured ? capture : render)->add(measure(options, soundtrack, captured));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string from = argc > 2 ? argv[1] : "40000", to = argc > 2 ? argv[2] : "50000";
    std::vector<std::string> sizes, settings;
    for (int i = 3; i < argc; ++i) {
        if (argv[i][0] == '-' && i + 1 < argc) {
            settings.insert(settings.end(), {argv[i], argv[i + 1]});
            ++i;
        } else {
            sizes.push_back(argv[i]);
        }
    }
    if (sizes.empty()) sizes = {"800x600", "1920x1080"};
    if (chdir(VELTRANO_RUN_DIR) != 0) return 1;
    av_log_set_level(AV_LOG_ERROR);
    Soundtrack soundtrack;
    std::string error;
    if (!loadSoundtrack("music.mp3", &soundtrack, &error) || !openCaptureEngine(&error)) {
        std::fprintf(stderr, "capture_overhead: %s\n", error.c_str());
        return 1;
    }
    const std::string out = "/tmp/capture_overhead-" + std::to_string(getpid()) + ".mp4";
    std::string described;
    for (const std::string& setting : settings) described += " " + setting;
    std::printf("section %s-%s ms at 60 fps, .mp4 with default settings%s\n", from.c_str(), to.c_str(), described.c_str());
    std::printf("%-10s %11s %12s %9s %14s %15s %9s %9s\n", "size", "render fps", "capture fps", "overhead",
                "render cpu ms", "capture cpu ms", "overhead", "workers");
    for (const std::string& size : sizes) {
        std::vector<std::string> arguments = {out, "--size", size, "--from", from, "--to", to};
        arguments.insert(arguments.end(), settings.begin(), settings.end());
        CaptureOptions options;
        const cli::Outcome parsed = parseCaptureCommandLine(arguments, &options);
        if (!parsed.run()) {
            std::fprintf(stderr, "capture_overhead: %s\n", parsed.text.c_str());
            return 1;
        }
        Run render, capture;
        measureBoth(options, &soundtrack, &render, &capture);
        std::printf("%-10s %11.2f %12.2f %7.1f %% %14.1f %15.1f %7.1f %% %7.1f %%\n", size.c_str(),
                    render.framesPerSecond(), capture.framesPerSecond(),
                    (render.framesPerSecond() / capture.framesPerSecond() - 1) * 100, render.cpuMillisecondsPerFrame(),
                    capture.cpuMillisecondsPerFrame(),
                    (capture.cpuMillisecondsPerFrame() / render.cpuMillisecondsPerFrame() - 1) * 100,
                    capture.workersShare() * 100);
        std::fflush(stdout);
    }
    std::remove(out.c_str());
    return 0;
}
