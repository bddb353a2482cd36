/*
 * Runs the benchmark in a fixed order. It starts the show, switches the demo clock to a held time
 * source, and plays a hidden pre-roll up to the section's first grid frame. It then draws each
 * grid frame and records the real time since the previous one. The window is closed before the
 * table is printed, and then the report and plot are written. Each failure is printed and sets the
 * status to 1, while the other output is still attempted. One BenchmarkRun carries the description
 * and samples to the figures and the plot.
 */
#include "app/benchmark.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "app/benchmark_figures.h"
#include "app/benchmark_plot.h"
#include "app/show_options.h"
#include "app/show_steps.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "platform/offscreen_context.h"
#include "platform/platform.h"
#include "program/diagnostics.h"
#include "program/output_file.h"
#include "program/progress_line.h"
#include "program/stop_request.h"
#include "timeline/gl_window.h"

namespace {

// Gives the "WxH" form used for both the window and the render size.
std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

BenchmarkRun describeRun(const ShowOptions& options, const BenchmarkGrid& grid) {
    BenchmarkRun run;
    run.renderer = platform::contextDescription();
    int width, height;
    platform::drawableSize(&width, &height);
    run.window = sizeText(width, height);
    // Reads "native" when the show draws straight to the window instead of an off-screen size.
    run.renderSize = options.drawsOffScreen() ? sizeText(options.renderWidth, options.renderHeight) : "native";
    run.start = options.start;
    run.stop = options.sectionEnd();
    run.gridFrames = grid.count();
    return run;
}

bool writeReport(const BenchmarkRun& run, const std::string& path, std::string* error) {
    const std::string json = benchmarkJson(run);
    return writeWholeFile(path, json.data(), json.size(), error);
}

// Every frame of the grid, each timed from the end of the one before, until
// Escape, a close request or a stop request (SIGINT, SIGTERM).
void drawSection(const BenchmarkGrid& grid, BenchmarkRun* run) {
    ProgressLine progress(grid.count(), "frame");
    // The first sample is timed from here, after the pre-roll, so it includes no pre-roll time.
    double previous = realMilliseconds();
    for (int64_t k = grid.first; k < grid.end; ++k) {
        const platform::Events events = platform::pumpEvents();
        // Checked before drawing, so an early stop leaves fewer samples than gridFrames, and
        // complete() then reports false.
        if (events.escapePressed || events.closeRequested || stop_request::requested()) break;
        if (events.resized) frameTarget::restoreViewport();
        // DemoTime comes from the grid index, not the clock: for example, k = 61 gives 61 * 1000 /
        // 60 = 1016 ms.
        const int64_t demoTime = BenchmarkGrid::demoTime(k);
        drawFrameAt(demoTime);
        const double now = realMilliseconds();
        run->samples.push_back({demoTime, now - previous});
        previous = now;
        progress.update(int64_t(run->samples.size()), "DemoTime " + std::to_string(demoTime) + " ms");
    }
    progress.finish(int64_t(run->samples.size()));
}

}  // namespace

int runBenchmark(const ShowOptions& options) {
    startShowOnce();
    // DemoTime from here on is the grid's, not the real clock's.
    demoClock.setSource(heldTime::source());
    // The held time is set to 0 before calibrate and start, so the clock begins from a known
    // DemoTime.
    heldTime::set(0);
    demoClock.calibrate();
    demoClock.start();
    const BenchmarkGrid grid = BenchmarkGrid::section(options.start, options.sectionEnd());
    BenchmarkRun run = describeRun(options, grid);
    // An empty section skips the pre-roll; the frames it plays are hidden only for this scope.
    if (grid.count() > 0) {
        const frameTarget::ScopedHiddenFrames hidden;
        playPreRoll(BenchmarkGrid::demoTime(grid.first));
    }
    drawSection(grid, &run);
    // The window is destroyed before any output is printed or written.
    glWindow.destroy();
    std::fputs(benchmarkTable(run).c_str(), stdout);
    std::fflush(stdout);
    // Stopped early by a signal, it still says what it measured.
    int status = stop_request::exitStatus();
    std::string error;
    if (!options.report.empty() && !writeReport(run, options.report, &error)) {
        diagnostics::print("--report: %s", error.c_str());
        status = 1;
    }
    // Attempted even when the report failed, reusing the same error string.
    if (!options.plot.empty() && !writeBenchmarkPlot(run, options.plot, &error)) {
        diagnostics::print("--plot: %s", error.c_str());
        status = 1;
    }
    return status;
}
