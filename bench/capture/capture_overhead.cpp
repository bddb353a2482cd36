// The capture's cost over rendering alone: one section of the show (by
// default 40-50 s, the clouds) drawn at 60 fps into the off-screen target at
// 800 x 600 and 1920 x 1080, first only drawn, then captured to an .mp4 with
// the default settings (read-back, colour conversion, H.264 and AAC on the
// worker threads). Reports frames per second of both and the overhead, in
// wall time and in the process's CPU time per frame (the machine's other
// load moves the first; the second says what an idle machine would see
// when drawing alone already keeps every core busy).
//
//   build/bench/capture/capture_overhead [FROM_MS TO_MS [WxH ...] [--preset P | --crf N ...]]
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

struct Speed {
    double framesPerSecond, cpuMillisecondsPerFrame;
};

// How fast the section is drawn, with or without the pipeline.
Speed measure(const CaptureOptions& options, const Soundtrack* soundtrack, bool capture) {
    const std::atomic<int> never{0};
    std::string error;
    CapturePipeline pipeline;
    if (capture && !pipeline.start(options, soundtrack, sectionFrames(options), &error)) {
        std::fprintf(stderr, "capture_overhead: %s\n", error.c_str());
        std::exit(1);
    }
    const Clock::time_point start = Clock::now();
    const double cpuStart = cpuSeconds();
    const int64_t frames = captureSection(options, capture ? &pipeline : nullptr, never, nullptr, &error);
    if (capture && !pipeline.finish(&error)) std::fprintf(stderr, "capture_overhead: %s\n", error.c_str());
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {double(frames) / wall, (cpuSeconds() - cpuStart) * 1000 / double(frames)};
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
    std::printf("%-10s %11s %12s %9s %14s %15s %9s\n", "size", "render fps", "capture fps", "overhead",
                "render cpu ms", "capture cpu ms", "overhead");
    for (const std::string& size : sizes) {
        std::vector<std::string> arguments = {out, "--size", size, "--from", from, "--to", to};
        arguments.insert(arguments.end(), settings.begin(), settings.end());
        const ParsedCommandLine parsed = parseCaptureCommandLine(arguments);
        if (parsed.outcome != ParsedCommandLine::Outcome::Run) {
            std::fprintf(stderr, "capture_overhead: %s\n", parsed.message.c_str());
            return 1;
        }
        const Speed render = measure(parsed.options, &soundtrack, false);
        const Speed capture = measure(parsed.options, &soundtrack, true);
        std::printf("%-10s %11.2f %12.2f %7.1f %% %14.1f %15.1f %7.1f %%\n", size.c_str(), render.framesPerSecond,
                    capture.framesPerSecond, (render.framesPerSecond / capture.framesPerSecond - 1) * 100,
                    render.cpuMillisecondsPerFrame, capture.cpuMillisecondsPerFrame,
                    (capture.cpuMillisecondsPerFrame / render.cpuMillisecondsPerFrame - 1) * 100);
        std::fflush(stdout);
    }
    std::remove(out.c_str());
    return 0;
}
