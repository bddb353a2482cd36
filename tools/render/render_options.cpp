#include "render_options.h"

#include <cstdio>

#include "platform/program_folders.h"
#include "timeline/time_notation.h"
#include "timeline/timeline.h"

namespace {

constexpr char kDescription[] =
    "Renders frames of the show, headless, into 800 x 600 PNG files.\n"
    "  veltrano-render --time TIME --out FILE.png\n"
    "  veltrano-render --from TIME --to TIME (--step MS | --fps N) --out-dir DIR\n"
    "  veltrano-render --loading-screen --out FILE.png\n"
    "Times are DemoTimes, 0 to 203000 ms (the end of the show): milliseconds,\n"
    "m:ss.mmm or a scene's name (its start; veltrano --list-scenes names them).\n"
    "A range writes DIR/frame-000001.png, frame-000002.png, ... in order,\n"
    "ready for an image-sequence reader.";

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// Which of the three forms the given options make, or a usage error.
cli::Outcome chooseMode(const CLI::App& app, RenderOptions* options) {
    auto given = [&](const char* name) { return app.count(name) > 0; };
    const bool range = given("--from") || given("--to") || given("--step") || given("--fps") || given("--out-dir");
    const int forms = int(given("--time")) + int(range) + int(given("--loading-screen"));
    if (forms == 0) return cli::usageError("say what to render: --time, a range (--from, --to) or --loading-screen");
    if (forms > 1) return cli::usageError("--time, a range (--from/--to/--step/--fps/--out-dir) and --loading-screen "
                                          "are different forms; give one");
    if (!range) {
        options->mode = given("--time") ? RenderOptions::kSingle : RenderOptions::kLoadingScreen;
        if (!given("--out")) return cli::usageError("--out FILE.png is missing");
        if (!endsWithPng(options->out)) return cli::usageError("--out: '" + options->out + "' must end in .png");
        return {};
    }
    options->mode = RenderOptions::kRange;
    if (given("--out")) return cli::usageError("--out is for one frame; a range writes into --out-dir");
    for (const char* name : {"--from", "--to", "--out-dir"})
        if (!given(name)) return cli::usageError(std::string("a range needs ") + name);
    if (given("--step") == given("--fps")) return cli::usageError("a range needs one of --step MS or --fps N");
    if (options->from > options->to)
        return cli::usageError("--from " + std::to_string(options->from) + " is after --to " +
                               std::to_string(options->to));
    return {};
}

}  // namespace

int64_t RenderOptions::frameCount() const {
    if (mode != kRange) return mode == kSingle ? 1 : 0;
    return fps > 0 ? (to - from) * fps / 1000 + 1 : (to - from) / step + 1;
}

int64_t RenderOptions::frameTime(int64_t index) const {
    if (mode == kSingle) return time;
    return from + (fps > 0 ? index * 1000 / fps : index * step);
}

cli::Outcome parseRenderCommand(const std::vector<std::string>& args, RenderOptions* options) {
    CLI::App app(kDescription, "veltrano-render");
    app.footer(program_folders::kHelpText);
    const CLI::Validator showTime = cli::parsedNumber(parseDemoTime);
    app.add_option("--time", options->time, "render the frame at TIME")->type_name("TIME")->transform(showTime);
    app.add_option("--from", options->from, "first frame of a range, TIME")->type_name("TIME")->transform(showTime);
    app.add_option("--to", options->to, "last frame of a range (inclusive), TIME")->type_name("TIME")->transform(showTime);
    app.add_option("--step", options->step, "milliseconds between a range's frames")
        ->check(cli::wholeNumber(1, kShowEndMs));
    app.add_option("--fps", options->fps, "frames per second of a range (instead of --step)")
        ->check(cli::wholeNumber(1, 1000));
    app.add_option("--out", options->out, "the PNG file of one frame");
    app.add_option("--out-dir", options->outDir, "the folder of a range's frames (made if missing)");
    app.add_flag("--loading-screen")->description("render the picture shown while the show loads");
    app.add_flag("--timings", options->timings, "print how long each start-up step took");
    const cli::Outcome parsed = cli::parse(app, args);
    return parsed.run() ? chooseMode(app, options) : parsed;
}

cli::Outcome prepareRenderOutputs(const RenderOptions& options) {
    const std::string problem = options.mode == RenderOptions::kRange ? cli::makeFolder(options.outDir)
                                                                      : cli::fileOutputProblem(options.out);
    if (problem.empty()) return {};
    return cli::failure((options.mode == RenderOptions::kRange ? "--out-dir: " : "--out: ") + problem);
}

std::string rangeFrameName(int64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(index + 1));
    return name;
}
