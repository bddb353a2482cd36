/*
 * Builds a CLI11 app whose option checks write sizes straight into a local ShowOptions, parses the
 * arguments, then derives the fields that depend on flags and runs the checks that span several
 * options; only a run that passes all of them copies the options out. Whatever cli::parse does not
 * let run, and the scene list, come back as an Outcome instead, with the caller's options
 * untouched.
 */
#include "app/show_options.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "cli/output_places.h"
#include "platform/program_folders.h"
#include "timeline/scene_windows.h"
#include "timeline/time_notation.h"

namespace {

// Both sides of --window and --render-size must lie in 1 to this, so 1x1 and 16384x16384 pass and
// 16385x10 does not.
constexpr int kMaxSide = 16384;  // of a window or a drawing size
constexpr int kMaxDisplay = 63;
constexpr const char* kKeysHelp =
    "Keys:\n"
    "  Escape                      quit at once\n"
    "  Space                       pause / resume (picture and music)\n"
    "  Left, Right                 5 s back / forward\n"
    "  Page Up, Page Down          previous / next scene start\n"
    "  Home                        back to the start\n"
    "  , and .                     while paused: one frame (1/60 s) back / forward\n"
    "  F, Alt+Enter                full screen / window\n"
    "  Tab                         information: DemoTime, scene, frames per second,\n"
    "                              frame time\n";

bool parseSide(const std::string& text, const char* example, int* width, int* height, std::string* reason) {
    return cli::parseSize(text, {1, 1, kMaxSide, kMaxSide, example}, width, height, reason);
}

// A size option's check, which also stores the size; `native` (when
// allowed) stores 0 x 0.
CLI::Validator sizeInto(int* width, int* height, const char* example, bool nativeAllowed) {
    // CLI11 treats an empty returned string as accepted and any other as the reason for rejecting;
    // the empty description adds nothing to the help. The lambda copies the pointers, so the
    // fields they point to must outlive parsing.
    return CLI::Validator(
        [=](std::string& text) {
            // 0 x 0 is what drawsOffScreen reads as drawing at the window's size.
            if (nativeAllowed && text == "native") {
                *width = *height = 0;
                return std::string();
            }
            std::string reason;
            return parseSide(text, example, width, height, &reason) ? std::string() : reason;
        },
        "");
}

// Checks that need more than one option, once CLI11's own have passed.
cli::Outcome checkTogether(const ShowOptions& options) {
    // A stop of -1 means none was given; a stop equal to the start also fails, as in --start 5000
    // --stop 5000.
    if (options.stop >= 0 && options.stop <= options.start)
        return cli::usageError("--stop " + formatDemoTime(options.stop) + " is not after --start " +
                               formatDemoTime(options.start));
    // A wrong extension is a usage error, while a file that cannot be written, below, is a
    // failure.
    if (!options.plot.empty())
        if (const std::string problem = cli::extensionProblem("--plot", options.plot, {".png", ".svg"}); !problem.empty())
            return cli::usageError(problem);
    if (!options.report.empty())
        if (const std::string problem = cli::extensionProblem("--report", options.report, {".json"}); !problem.empty())
            return cli::usageError(problem);
    // Pointers pair each option's name with its field; an empty path was not given and is skipped.
    for (const auto& [name, path] : {std::pair{"--report", &options.report}, std::pair{"--plot", &options.plot}}) {
        if (path->empty()) continue;
        const std::string problem = cli::fileOutputProblem(*path, options.overwrite);
        if (!problem.empty()) return cli::failure(std::string(name) + ": " + problem);
    }
    return {};
}

}  // namespace

// With no --stop (-1) a section runs to kShowEndMs.
int64_t ShowOptions::sectionEnd() const { return stop >= 0 ? stop : kShowEndMs; }

std::string sceneList() {
    std::ostringstream list;
    for (const ScheduleEntry& entry : schedule()) {
        // Schedule entries without a scene are left out of the list.
        if (!entry.scene) continue;
        char line[96];
        // Name left-aligned in 22 columns, start and end right-aligned in 10 each; snprintf cuts a
        // line at 95 characters rather than overrun the buffer.
        std::snprintf(line, sizeof line, "%-22s %10s %10s\n", entry.name, formatDemoTime(entry.start).c_str(),
                      formatDemoTime(entry.end).c_str());
        list << line;
    }
    return list.str();
}

cli::Outcome parseCommandLine(const std::vector<std::string>& arguments, ShowOptions* parsed) {
    ShowOptions options;
    CLI::App app("The veltrano show: full screen from start to end, Escape quits.", "veltrano");
    app.footer(std::string(kKeysHelp) + "\n" + program_folders::kHelpText);
    // The strings only carry the text through CLI11: the sizes land in options through the checks,
    // and vsync is read after parsing.
    std::string window, vsync;
    bool fullscreen = false, listScenes = false, noMusic = false;
    // expected(0, 1) lets --window stand without a size; windowed is later taken from whether it
    // appeared at all.
    CLI::Option* windowOption =
        app.add_option("--window", window, "A resizable window instead of full screen (default 1024x768)")
            ->type_name("[WxH]")
            ->expected(0, 1)
            ->check(sizeInto(&options.windowWidth, &options.windowHeight, "1024x768", false));
    CLI::Option* fullscreenOption = app.add_flag("--fullscreen", fullscreen, "Full screen (the default)");
    windowOption->excludes(fullscreenOption);
    app.add_option("--display", options.display, "The monitor to show on, counted from 0")
        ->check(cli::wholeNumber(0, kMaxDisplay));
    app.add_option("--vsync", vsync, "Wait for the display's refresh before each frame (default off)")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--msaa", options.msaa, "Samples per pixel for anti-aliasing: 0, 2, 4 or 8")
        ->check(CLI::IsMember({0, 2, 4, 8}));
    std::string renderSize;
    app.add_option("--render-size", renderSize,
                   "Draw at WxH and scale to the window (800x600, the original's size, is much faster "
                   "without a GPU); native (the default) draws at the window's size")
        ->type_name("WxH|native")
        ->check(sizeInto(&options.renderWidth, &options.renderHeight, "800x600", true));
    // The transform replaces the text with the milliseconds parseDemoTime gives, so the field
    // receives a number.
    app.add_option("--start", options.start,
                   "Start at a DemoTime: milliseconds, m:ss.mmm, a scene name or NAME+TIME (into the scene)")
        ->type_name("TIME")
        ->transform(cli::parsedNumber(parseDemoTime));
    app.add_option("--stop", options.stop, "End when DemoTime reaches TIME (default: the end of the show)")
        ->type_name("TIME")
        ->transform(cli::parsedNumber(parseDemoTime));
    app.add_flag("--list-scenes", listScenes, "Print the scenes (name, start, end) and exit");
    CLI::Option* loopOption = app.add_flag(
        "--loop", options.loop, "At the end start again from 0 (at --stop: from --start) instead of quitting");
    app.add_flag("--no-music", noMusic, "Show without the soundtrack");
    app.add_flag("--verbose", options.verbose,
                 "Which GL renderer and window system draw, then a status line on stderr every second (frames, "
                 "DemoTime, music position or \"music off\")");
    CLI::Option* benchmarkOption = app.add_flag(
        "--benchmark", options.benchmark,
        "Draw every frame of a 60 fps grid from --start to --stop as fast as they draw, without music; "
        "then print frames per second for each scene (Escape stops early)");
    // --loop cannot go with --benchmark, and --report, --plot and --overwrite are refused without
    // it.
    benchmarkOption->excludes(loopOption);
    app.add_option("--report", options.report, "With --benchmark: the figures as JSON into FILE")
        ->type_name("FILE.json")
        ->needs(benchmarkOption);
    app.add_option("--plot", options.plot,
                   "With --benchmark: frame time against DemoTime, the scenes as bands, into a .png or .svg FILE")
        ->type_name("FILE")
        ->needs(benchmarkOption);
    app.add_flag("--overwrite", options.overwrite, "With --benchmark: replace a --report or --plot file already there")
        ->needs(benchmarkOption);

    const cli::Outcome outcome = cli::parse(app, arguments);
    if (!outcome.run()) return outcome;
    // The scene list is printed before the cross-option checks, so --list-scenes --start 5000
    // --stop 1000 still prints it.
    if (listScenes) return {cli::Outcome::kPrint, sceneList()};
    options.windowed = windowOption->count() > 0;
    options.vsync = vsync == "on";
    options.music = !noMusic;
    // Runs after the derived fields are set; any failure returns before *parsed is written.
    if (const cli::Outcome together = checkTogether(options); !together.run()) return together;
    *parsed = options;
    return {};
}
