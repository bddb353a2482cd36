// veltrano-render: the show's frames as PNG files, headless. Every argument
// is checked, and the outputs prepared, before the show's start-up; a range
// is rendered and written one frame at a time.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/main_loop.h"
#include "app/startup.h"
#include "offline_renderer.h"
#include "render_options.h"

namespace {

constexpr char kProgram[] = "veltrano-render";

bool writeFrame(const std::string& path, const png::Image& frame) {
    std::string error;
    if (png::write(path, frame, &error)) return true;
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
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

// Renders the range frame by frame, stopping at the first file it cannot write.
bool renderRange(OfflineRenderer& renderer, const RenderOptions& options, const std::string& folder) {
    const int64_t count = options.frameCount();
    for (int64_t i = 0; i < count; ++i) {
        const int64_t time = options.frameTime(i);
        if (i == 0) playPreRoll(time, options.carryGrid());
        if (!writeFrame(folder + "/" + rangeFrameName(i), renderer.renderFrame(time))) return false;
        std::fprintf(stderr, "\rframe %lld of %lld (%lld ms)", static_cast<long long>(i + 1),
                     static_cast<long long>(count), static_cast<long long>(time));
    }
    std::fputc('\n', stderr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    cli::Outcome outcome = parseRenderCommand(cli::arguments(argc, argv), &options);
    if (outcome.run()) outcome = prepareRenderOutputs(options);
    if (!outcome.run()) return cli::finish(kProgram, outcome);
    // Output paths are the caller's; the program then works in its own folder.
    const std::string out = options.out.empty() ? "" : std::filesystem::absolute(options.out).string();
    const std::string folder = options.outDir.empty() ? "" : std::filesystem::absolute(options.outDir).string();
    if (!enterProgramFolder()) std::fprintf(stderr, "%s: cannot enter the program's folder\n", kProgram);
    OfflineRenderer renderer;
    std::string error;
    if (!renderer.open(&error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 1;
    }
    if (options.timings) printTimings();
    bool written = true;
    switch (options.mode) {
        case RenderOptions::kLoadingScreen: written = writeFrame(out, renderer.loadingFrame()); break;
        case RenderOptions::kSingle:
            playPreRoll(options.time);
            written = writeFrame(out, renderer.renderFrame(options.time));
            break;
        case RenderOptions::kRange: written = renderRange(renderer, options, folder); break;
    }
    return written ? 0 : 1;
}
