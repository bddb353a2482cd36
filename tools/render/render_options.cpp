/*
 * Turns veltrano-render's arguments into RenderOptions and derives the frames a range covers.
 * parseRenderCommand declares the options on a CLI::App, parses, and converts --size; chooseMode
 * then settles which form was given and checks its parts. prepareRenderOutputs, a later and
 * separate call, checks or makes the output file or folder. frameCount and frameTime follow one
 * rule: with --fps the frames are the capture grid's frames from --from up to but not including
 * --to; otherwise they are from, from + step, and so on below to.
 */
#include "render_options.h"

#include "cli/help_format.h"
#include "cli/output_places.h"
#include "frame/frame_grid.h"
#include "platform/program_folders.h"
#include "timeline/time_notation.h"
#include "timeline/timeline.h"

namespace {

constexpr char kDescription[] =
    "Renders frames of the show, headless, into PNG files (800 x 600 unless --size).\n"
    "Times are DemoTimes, 0 to 203000 ms (the end of the show): milliseconds,\n"
    "m:ss.mmm, a scene's name (its start; veltrano --list-scenes names them) or\n"
    "NAME+TIME, a time into the scene (bubbles+2500, bubbles+0:02.500).\n"
    "A range is [from, to), as a video section is: its frames lie at or after\n"
    "--from and before --to, which is not included. It writes DIR/frame-000000.png,\n"
    "frame-000001.png, ... numbered from 0 in order, ready for an image-sequence\n"
    "reader; --fps draws the frames veltrano-capture draws at that rate.\n"
    "SIGINT or SIGTERM stops a range after the frame in hand (exit status 130\n"
    "or 143); every file written is whole.";

// Which of the three forms the given options make, or a usage error.
cli::Outcome chooseMode(const CLI::App& app, RenderOptions* options) {
    // count is above 0 only when the option appeared on the command line, even if its value equals
    // the default; the --loading-screen flag is known only this way.
    auto given = [&](const char* name) { return app.count(name) > 0; };
    const bool range = given("--from") || given("--to") || given("--step") || given("--fps") || given("--out-dir");
    // Each form counts once however many of its options appear, so --from together with --to still
    // counts 1.
    const int forms = int(given("--time")) + int(range) + int(given("--loading-screen"));
    if (forms == 0) return cli::usageError("say what to render: --time, a range (--from, --to) or --loading-screen");
    if (forms > 1)
        return cli::usageError("--time, a range (--from/--to/--step/--fps/--out-dir) and --loading-screen "
                               "are different forms; give one");
    if (!range) {
        options->mode = given("--time") ? RenderOptions::kSingle : RenderOptions::kLoadingScreen;
        // Both single forms write one file, and only .png is accepted.
        if (!given("--out")) return cli::usageError("--out FILE.png is missing");
        const std::string problem = cli::extensionProblem("--out", options->out, {".png"});
        return problem.empty() ? cli::Outcome{} : cli::usageError(problem);
    }
    options->mode = RenderOptions::kRange;
    if (given("--out")) return cli::usageError("--out is for one frame; a range writes into --out-dir");
    for (const char* name : {"--from", "--to", "--out-dir"})
        if (!given(name)) return cli::usageError(std::string("a range needs ") + name);
    if (given("--step") && given("--fps")) return cli::usageError("give --step MS or --fps N, not both");
    if (!given("--step") && !given("--fps")) return cli::usageError("a range needs --step MS or --fps N");
    // TIME options are already milliseconds here, converted by the parseDemoTime transform.
    if (options->from >= options->to)
        return cli::usageError("--from " + std::to_string(options->from) + " must lie before --to " +
                               std::to_string(options->to) + " (a range does not include --to)");
    // A short [from, to) may hold no grid frame, which leaves zero frames even though from < to;
    // with --step, at least one frame always remains.
    if (options->frameCount() == 0)
        return cli::usageError("no frame of " + std::to_string(options->fps) + " per second lies in [" +
                               std::to_string(options->from) + ", " + std::to_string(options->to) + ")");
    return {};
}

}  // namespace

int64_t RenderOptions::frameCount() const {
    if (mode != kRange) return mode == kSingle ? 1 : 0;
    if (fps > 0) {
        const FrameGrid grid{int(fps)};
        // Grid frames at or after to are excluded, so the difference counts those in [from, to).
        return grid.firstFrameAtOrAfter(to) - grid.firstFrameAtOrAfter(from);
    }
    // Ceiling division: from 0, to 100, step 40 gives 139 / 40 = 3 frames, at 0, 40 and 80.
    return (to - from + step - 1) / step;
}

int64_t RenderOptions::frameTime(int64_t index) const {
    if (mode == kSingle) return time;
    if (fps > 0) {
        const FrameGrid grid{int(fps)};
        // index counts from the first grid frame at or after from, so index 0 is that frame, not
        // from itself.
        return grid.demoTime(grid.firstFrameAtOrAfter(from) + index);
    }
    // Index 2 of the example above is 80, still before to.
    return from + index * step;
}

cli::Outcome parseRenderCommand(const std::vector<std::string>& args, RenderOptions* options) {
    CLI::App app(kDescription, "veltrano-render");
    cli::setUsageForms(app, {"veltrano-render --time TIME --out FILE.png [--overwrite]",
                             "veltrano-render --from TIME --to TIME (--step MS | --fps N) --out-dir DIR [--overwrite]",
                             "veltrano-render --loading-screen --out FILE.png [--overwrite]"});
    app.footer(program_folders::kHelpText);
    // Turns each TIME notation into DemoTime milliseconds before it is stored.
    const CLI::Validator showTime = cli::parsedNumber(parseDemoTime);
    app.add_option("--time", options->time, "render the frame at TIME")->type_name("TIME")->transform(showTime);
    app.add_option("--from", options->from, "first frame of a range, TIME (included)")
        ->type_name("TIME")
        ->transform(showTime);
    app.add_option("--to", options->to, "end of a range, TIME (not included)")->type_name("TIME")->transform(showTime);
    app.add_option("--step", options->step, "milliseconds between a range's frames")
        ->type_name("MS")
        ->check(cli::wholeNumber(1, kShowEndMs));
    app.add_option("--fps", options->fps, "frames per second of a range, on the capture's grid (instead of --step)")
        ->check(cli::wholeNumber(1, 1000));
    app.add_option("--out", options->out, "the PNG file of one frame")->type_name("FILE.png");
    app.add_option("--out-dir", options->outDir, "the folder of a range's frames (made if missing)")->type_name("DIR");
    app.add_flag("--overwrite", options->overwrite,
                 "replace an --out file already there, or the frames an earlier range left in --out-dir");
    app.add_flag("--loading-screen")->description("render the picture shown while the show loads");
    app.add_flag("--timings", options->timings, "print how long each start-up step took");
    // Kept as a string and converted after parsing, so a bad --size comes back as a usage error
    // naming the option.
    std::string size = "800x600";
    app.add_option("--size", size, "picture size WIDTHxHEIGHT, from 320x240 to 3840x2160")
        ->type_name("WxH")
        ->capture_default_str();
    cli::addGpuOption(app, &options->gpu);
    app.add_flag("--verbose", options->verbose, "say which GL renderer and device draw the frames");
    const cli::Outcome parsed = cli::parse(app, args);
    if (!parsed.run()) return parsed;
    if (std::string reason; !cli::parseSize(size, cli::kPictureSizes, &options->width, &options->height, &reason))
        return cli::usageError("--size: " + reason);
    return chooseMode(app, options);
}

cli::Outcome prepareRenderOutputs(const RenderOptions& options) {
    const bool range = options.mode == RenderOptions::kRange;
    // A range goes through prepareFrameFolder, and a single frame or the loading screen through
    // fileOutputProblem; each returns an empty string when the output can be written.
    const std::string problem = range ? cli::prepareFrameFolder(options.outDir, options.overwrite)
                                      : cli::fileOutputProblem(options.out, options.overwrite);
    if (problem.empty()) return {};
    return cli::failure((range ? "--out-dir: " : "--out: ") + problem);
}
