// veltrano-render: the show's frames as PNG files, headless. Every argument
// is checked, and the outputs prepared, before the show's start-up; a range
// is rendered and written one frame at a time, each file whole. SIGINT and
// SIGTERM stop it after the frame in hand.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/show_steps.h"
#include "app/startup.h"
#include "assets/data_files.h"
#include "cli/output_places.h"
#include "offline_renderer.h"
#include "program/diagnostics.h"
#include "program/progress_line.h"
#include "program/stop_request.h"
#include "render_options.h"

namespace {

constexpr char kProgram[] = "veltrano-render";

bool writeFrame(const std::string& path, const png::Image& frame) {
    std::string error;
    if (png::write(path, frame, &error)) return true;
    diagnostics::print("%s", error.c_str());
    return false;
}

void printTimings() {
    double total = 0;
    for (const StartupStep& step : startupTimings()) {
        std::printf("%-32s %9.1f ms\n", step.name.c_str(), step.milliseconds);
        total += step.milliseconds;
    }
    std::printf("%-32s %9.1f ms\n", "start-up", total);
}

// "DIR holds frame-000000.png to frame-000011.png", or that it holds none.
std::string framesHeld(const std::string& folder, int64_t count) {
    if (count == 0) return "no frame was written";
    return folder + " holds " + cli::frameFileName(0) + (count > 1 ? " to " + cli::frameFileName(count - 1) : "");
}

// Renders the range frame by frame; stops at the first file it cannot
// write, or after the frame in hand when asked to stop. The exit status.
int renderRange(OfflineRenderer& renderer, const RenderOptions& options, const std::string& folder) {
    const int64_t count = options.frameCount();
    ProgressLine progress(count, "frame");
    int64_t written = 0;
    while (written < count && !stop_request::requested()) {
        const int64_t time = options.frameTime(written);
        if (written == 0 && !playPreRoll(time, options.carryGrid())) break;
        if (!writeFrame(folder + "/" + cli::frameFileName(written), renderer.renderFrame(time))) {
            diagnostics::print("stopped after %lld of %lld frames; %s", static_cast<long long>(written),
                               static_cast<long long>(count), framesHeld(folder, written).c_str());
            return 1;
        }
        ++written;
        progress.update(written, "DemoTime " + std::to_string(time) + " ms");
    }
    progress.finish(written);
    if (!stop_request::requested()) return 0;
    diagnostics::print("interrupted by %s after %lld of %lld frames; %s", stop_request::signalName(),
                       static_cast<long long>(written), static_cast<long long>(count),
                       framesHeld(folder, written).c_str());
    return stop_request::exitStatus();
}

int nothingWritten() {
    diagnostics::print("interrupted by %s; nothing was written", stop_request::signalName());
    return stop_request::exitStatus();
}

// One file, unless a stop was asked for during the start-up or the drawing.
int renderOne(const std::string& out, const png::Image& frame) {
    if (stop_request::requested()) return nothingWritten();
    return writeFrame(out, frame) ? 0 : 1;
}

// The frame at `time` after its pre-roll, which a stop request cuts short.
int renderSingle(OfflineRenderer& renderer, const std::string& out, int64_t time) {
    if (!playPreRoll(time)) return nothingWritten();
    return renderOne(out, renderer.renderFrame(time));
}

}  // namespace

int main(int argc, char** argv) {
    diagnostics::setProgramName(kProgram);
    stop_request::install(stop_request::Mode::kBetweenSteps);
    RenderOptions options;
    cli::Outcome outcome = parseRenderCommand(cli::arguments(argc, argv), &options);
    if (outcome.run()) outcome = prepareRenderOutputs(options);
    if (!outcome.run()) return cli::finish(outcome);
    // Output paths are the caller's; the program then works in its own folder.
    const std::string out = options.out.empty() ? "" : std::filesystem::absolute(options.out).string();
    const std::string folder = options.outDir.empty() ? "" : std::filesystem::absolute(options.outDir).string();
    if (!enterProgramFolder()) diagnostics::print("cannot enter the program's folder");
    data_files::holdReports();
    OfflineRenderer renderer;
    std::string error;
    if (const platform::OffscreenResult opened = renderer.open(options.gpu, options.width, options.height, &error);
        opened != platform::OffscreenResult::Ok) {
        diagnostics::print("%s", error.c_str());
        return platform::exitStatusFor(opened);
    }
    if (options.verbose) diagnostics::print("drawing with %s", platform::contextDescription().c_str());
    // A data file absent, unreadable or damaged would make frames that are not
    // the show's.
    if (!data_files::noReportHeld()) return 1;
    if (options.timings) printTimings();
    switch (options.mode) {
        case RenderOptions::kLoadingScreen: return renderOne(out, renderer.loadingFrame());
        case RenderOptions::kSingle: return renderSingle(renderer, out, options.time);
        case RenderOptions::kRange: return renderRange(renderer, options, folder);
    }
    return 1;
}
