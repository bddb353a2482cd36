#include "app/benchmark.h"

#include <GL/glew.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/benchmark_figures.h"
#include "app/benchmark_plot.h"
#include "app/main_loop.h"
#include "app/show_options.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "platform/platform.h"
#include "timeline/gl_window.h"

namespace {

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

BenchmarkRun describeRun(const ShowOptions& options, const BenchmarkGrid& grid) {
    BenchmarkRun run;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    run.renderer = renderer ? renderer : "unknown";
    int width, height;
    platform::drawableSize(&width, &height);
    run.window = sizeText(width, height);
    run.renderSize = options.drawsOffScreen() ? sizeText(options.renderWidth, options.renderHeight) : "native";
    run.start = options.start;
    run.stop = options.sectionEnd();
    run.gridFrames = grid.count();
    return run;
}

// On a terminal one line rewritten a few times a second; otherwise a plain
// line every ten seconds, for logs.
class Progress {
public:
    explicit Progress(int64_t total) : total_(total), terminal_(isatty(fileno(stderr))) {}

    void update(int64_t done, int64_t demoTime) {
        const double now = realMilliseconds();
        if (now - lastMs_ < (terminal_ ? 250 : 10000) && done < total_) return;
        lastMs_ = now;
        const double seconds = (now - startMs_) / 1000;
        const double fps = seconds > 0 ? double(done) / seconds : 0;
        const int left = fps > 0 ? int(double(total_ - done) / fps) : 0;
        std::fprintf(stderr, "%sbenchmark: frame %lld of %lld (%.1f %%)  DemoTime %lld ms  %.2f frames/s  %d:%02d left%s",
                     terminal_ ? "\r\033[K" : "", static_cast<long long>(done), static_cast<long long>(total_),
                     total_ > 0 ? 100.0 * double(done) / double(total_) : 100.0, static_cast<long long>(demoTime), fps,
                     left / 60, left % 60, terminal_ ? "" : "\n");
        std::fflush(stderr);
    }
    void finish() {
        if (terminal_) std::fputc('\n', stderr);
    }

private:
    int64_t total_;
    bool terminal_;
    double startMs_ = realMilliseconds(), lastMs_ = startMs_;
};

bool writeReport(const BenchmarkRun& run, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    const std::string json = benchmarkJson(run);
    const bool written = file && std::fwrite(json.data(), 1, json.size(), file) == json.size();
    if (file && std::fclose(file) != 0) return false;
    return written;
}

// Every frame of the grid, each timed from the end of the one before, until
// Escape or a close request.
void drawSection(const BenchmarkGrid& grid, BenchmarkRun* run) {
    Progress progress(grid.count());
    double previous = realMilliseconds();
    for (int64_t k = grid.first; k < grid.end; ++k) {
        const platform::Events events = platform::pumpEvents();
        if (events.escapePressed || events.closeRequested) break;
        if (events.resized) frameTarget::restoreViewport();
        const int64_t demoTime = BenchmarkGrid::demoTime(k);
        drawFrameAt(demoTime);
        const double now = realMilliseconds();
        run->samples.push_back({demoTime, now - previous});
        previous = now;
        progress.update(int64_t(run->samples.size()), demoTime);
    }
    progress.finish();
}

}  // namespace

int runBenchmark(const ShowOptions& options) {
    startShowOnce();
    // DemoTime from here on is the grid's, not the real clock's.
    demoClock.setSource(heldTime::source());
    heldTime::set(0);
    demoClock.calibrate();
    demoClock.start();
    const BenchmarkGrid grid = BenchmarkGrid::section(options.start, options.sectionEnd());
    BenchmarkRun run = describeRun(options, grid);
    if (grid.count() > 0) {
        const frameTarget::ScopedHiddenFrames hidden;
        playPreRoll(BenchmarkGrid::demoTime(grid.first));
    }
    drawSection(grid, &run);
    glWindow.destroy();
    std::fputs(benchmarkTable(run).c_str(), stdout);
    std::fflush(stdout);
    int status = 0;
    if (!options.report.empty() && !writeReport(run, options.report)) {
        std::fprintf(stderr, "veltrano: --report: cannot write %s\n", options.report.c_str());
        status = 1;
    }
    std::string error;
    if (!options.plot.empty() && !writeBenchmarkPlot(run, options.plot, &error)) {
        std::fprintf(stderr, "veltrano: --plot: %s\n", error.c_str());
        status = 1;
    }
    return status;
}
