// veltrano-render: the show's frames as PNG files, headless.
//   veltrano-render --time MS --out FILE.png
//   veltrano-render --from MS --to MS --step MS --out-dir DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/startup.h"
#include "offline_renderer.h"

namespace {

const char kUsage[] =
    "usage: veltrano-render [--timings] --time MS --out FILE.png\n"
    "       veltrano-render [--timings] --from MS --to MS --step MS --out-dir DIR\n"
    "       veltrano-render [--timings] --loading-screen --out FILE.png\n"
    "Renders frames of the show at DemoTime MS (milliseconds, 0 or more) into\n"
    "800 x 600 PNG files; a range writes DIR/frame-<MS>.png for each frame;\n"
    "--loading-screen writes the picture shown while the show loads.\n"
    "--timings prints how long each start-up step took.\n";

struct Arguments {
    int64_t time = -1, from = -1, to = -1, step = -1;
    std::string out, outDir;
    bool loadingScreen = false, timings = false;
};

bool parseMilliseconds(const char* text, int64_t* value) {
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0) return false;
    *value = parsed;
    return true;
}

bool parse(int argc, char** argv, Arguments* args) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--timings" || flag == "--loading-screen") {
            (flag == "--timings" ? args->timings : args->loadingScreen) = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--time") ok = parseMilliseconds(value, &args->time);
        else if (flag == "--from") ok = parseMilliseconds(value, &args->from);
        else if (flag == "--to") ok = parseMilliseconds(value, &args->to);
        else if (flag == "--step") ok = parseMilliseconds(value, &args->step);
        else if (flag == "--out") args->out = value;
        else if (flag == "--out-dir") args->outDir = value;
        else return false;
        if (!ok) return false;
    }
    const bool noRange = args->from < 0 && args->to < 0 && args->step < 0 && args->outDir.empty();
    const bool single = !args->loadingScreen && args->time >= 0 && !args->out.empty() && noRange;
    const bool loading = args->loadingScreen && args->time < 0 && !args->out.empty() && noRange;
    const bool range = !args->loadingScreen && args->time < 0 && args->out.empty() && args->from >= 0 &&
                       args->to >= args->from && args->step > 0 && !args->outDir.empty();
    return single || loading || range;
}

struct Output {
    std::string singleFile, folder;
    bool failed = false;
};

void writeFrame(int64_t time, const png::Image& frame, void* user) {
    Output& output = *static_cast<Output*>(user);
    const std::string path = output.singleFile.empty()
        ? output.folder + "/frame-" + std::to_string(time) + ".png"
        : output.singleFile;
    std::string error;
    if (!png::write(path, frame, &error)) {
        std::fprintf(stderr, "veltrano-render: %s\n", error.c_str());
        output.failed = true;
    } else if (output.singleFile.empty()) {
        std::fprintf(stderr, "\rframe %lld", static_cast<long long>(time));
    }
}

void printTimings() {
    double total = 0;
    for (const StartupStep& step : startupTimings()) {
        std::printf("%-32s %9.1f ms\n", step.name.c_str(), step.milliseconds);
        total += step.milliseconds;
    }
    std::printf("%-32s %9.1f ms\n", "start-up", total);
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse(argc, argv, &args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Output paths are the caller's; the program then works in its own folder.
    Output output;
    std::vector<int64_t> times;
    if (!args.out.empty()) {
        output.singleFile = std::filesystem::absolute(args.out).string();
        if (!args.loadingScreen) times.push_back(args.time);
    } else {
        output.folder = std::filesystem::absolute(args.outDir).string();
        std::error_code ignored;
        std::filesystem::create_directories(output.folder, ignored);
        for (int64_t t = args.from; t <= args.to; t += args.step) times.push_back(t);
    }
    if (!enterProgramFolder()) std::fprintf(stderr, "veltrano-render: cannot enter the program's folder\n");
    OfflineRenderer renderer;
    std::string error;
    if (!renderer.open(&error)) {
        std::fprintf(stderr, "veltrano-render: %s\n", error.c_str());
        return 1;
    }
    if (args.timings) printTimings();
    if (args.loadingScreen) writeFrame(0, renderer.loadingFrame(), &output);
    renderer.render(times, args.step, writeFrame, &output);
    if (output.singleFile.empty()) std::fputc('\n', stderr);
    return output.failed ? 1 : 0;
}
