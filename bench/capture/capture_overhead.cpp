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
//   build/bench/capture/capture_overhead [--from TIME --to TIME] [--size WxH ...] [--preset P] [--crf N]
// SIGINT or SIGTERM stops it after the frame in hand (exit status 130 or
// 143), its scratch video removed.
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
#include "platform/program_folders.h"
#include "program/diagnostics.h"
#include "program/stop_request.h"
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
    std::string error;
    CapturePipeline pipeline;
    if (capture && !pipeline.start(options, soundtrack, sectionFrames(options), &error)) {
        diagnostics::print("%s", error.c_str());
        std::exit(1);
    }
    const Clock::time_point start = Clock::now();
    const double cpuStart = cpuSeconds(), drawingStart = drawingCpuSeconds();
    const int64_t frames = captureSection(options, capture ? &pipeline : nullptr, nullptr, &error);
    if (capture && !pipeline.finish(&error)) diagnostics::print("%s", error.c_str());
    return {frames, std::chrono::duration<double>(Clock::now() - start).count(), cpuSeconds() - cpuStart,
            drawingCpuSeconds() - drawingStart};
}

// A first pass, not counted, brings the machine to the speed it keeps under
// load; then drawn, captured, captured, drawn, so that a machine whose speed
// drifts over the minutes this takes weighs on both sides alike. False when
// a stop request cut the passes short.
bool measureBoth(const CaptureOptions& options, const Soundtrack* soundtrack, Run* render, Run* capture) {
    measure(options, soundtrack, false);
    for (bool captured : {false, true, true, false}) {
        if (stop_request::requested()) return false;
        (captured ? capture : render)->add(measure(options, soundtrack, captured));
    }
    return !stop_request::requested();
}

struct Settings {
    std::string from = "40000", to = "50000";
    std::vector<std::string> sizes = {"800x600", "1920x1080"};
    std::vector<std::string> encoder;  // --preset P, --crf N as given
};

cli::Outcome parseArguments(const std::vector<std::string>& args, Settings* settings) {
    CLI::App app("What capturing costs over drawing alone: a section of the show drawn alone and captured to an\n"
                 ".mp4 with the default settings, at each size; a few minutes per size.",
                 "capture_overhead");
    std::string preset, crf;
    app.add_option("--from", settings->from, "first DemoTime of the section")->capture_default_str();
    app.add_option("--to", settings->to, "DemoTime the section ends at, not included")->capture_default_str();
    app.add_option("--size", settings->sizes, "picture sizes WIDTHxHEIGHT")->capture_default_str();
    app.add_option("--preset", preset, "H.264 speed preset of the captures");
    app.add_option("--crf", crf, "H.264 quality of the captures");
    const cli::Outcome parsed = cli::parse(app, args);
    if (!preset.empty()) settings->encoder.insert(settings->encoder.end(), {"--preset", preset});
    if (!crf.empty()) settings->encoder.insert(settings->encoder.end(), {"--crf", crf});
    return parsed;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr char kProgram[] = "capture_overhead";
    diagnostics::setProgramName(kProgram);
    stop_request::install(stop_request::Mode::kBetweenSteps);
    Settings settings;
    const cli::Outcome outcome = parseArguments(cli::arguments(argc, argv), &settings);
    if (!outcome.run()) return cli::finish(outcome);
    const std::string out = "/tmp/capture_overhead-" + std::to_string(getpid()) + ".mp4";
    // Every capture's arguments are checked before the minutes of measuring.
    std::vector<CaptureOptions> runs;
    for (const std::string& size : settings.sizes) {
        std::vector<std::string> arguments = {out, "--size", size, "--from", settings.from, "--to", settings.to};
        arguments.insert(arguments.end(), settings.encoder.begin(), settings.encoder.end());
        CaptureOptions options;
        const cli::Outcome parsed = parseCaptureCommandLine(arguments, &options);
        if (!parsed.run()) return cli::finish(parsed);
        runs.push_back(options);
    }
    if (chdir(VELTRANO_RUN_DIR) != 0) return cli::finish(cli::failure("cannot enter " VELTRANO_RUN_DIR));
    program_folders::settleLogFolder();
    av_log_set_level(AV_LOG_QUIET);
    Soundtrack soundtrack;
    std::string error;
    if (loadSoundtrack("music.mp3", &soundtrack, &error) != SoundtrackLoad::kLoaded || openCaptureEngine({}, &error) != platform::OffscreenResult::Ok)
        return cli::finish(cli::failure(error));
    std::string described;
    for (const std::string& setting : settings.encoder) described += " " + setting;
    std::printf("section %s-%s ms at 60 fps, .mp4 with default settings%s\n", settings.from.c_str(),
                settings.to.c_str(), described.c_str());
    std::printf("%-10s %11s %12s %9s %14s %15s %9s %9s\n", "size", "render fps", "capture fps", "overhead",
                "render cpu ms", "capture cpu ms", "overhead", "workers");
    for (size_t i = 0; i < runs.size(); ++i) {
        Run render, capture;
        if (!measureBoth(runs[i], &soundtrack, &render, &capture)) break;
        std::printf("%-10s %11.2f %12.2f %7.1f %% %14.1f %15.1f %7.1f %% %7.1f %%\n", settings.sizes[i].c_str(),
                    render.framesPerSecond(), capture.framesPerSecond(),
                    (render.framesPerSecond() / capture.framesPerSecond() - 1) * 100, render.cpuMillisecondsPerFrame(),
                    capture.cpuMillisecondsPerFrame(),
                    (capture.cpuMillisecondsPerFrame() / render.cpuMillisecondsPerFrame() - 1) * 100,
                    capture.workersShare() * 100);
        std::fflush(stdout);
    }
    std::remove(out.c_str());
    if (!stop_request::requested()) return 0;
    diagnostics::print("interrupted by %s; the sizes above were measured", stop_request::signalName());
    return stop_request::exitStatus();
}
