#include "app/show_options.h"

#include <cstdio>
#include <sstream>

#include "platform/program_folders.h"
#include "timeline/scene_windows.h"
#include "timeline/time_notation.h"

namespace {

constexpr int kMaxWindowSide = 16384;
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

constexpr cli::SizeLimits kWindowSizes{1, 1, kMaxWindowSide, kMaxWindowSide, "1024x768"};
constexpr int kMaxDisplay = 63;

}  // namespace

std::string sceneList() {
    std::ostringstream list;
    for (const ScheduleEntry& entry : schedule()) {
        if (!entry.scene) continue;
        char line[96];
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
    std::string window, vsync;
    bool fullscreen = false, listScenes = false, noMusic = false;
    CLI::Option* windowOption =
        app.add_option("--window", window, "A resizable window instead of full screen (default 1024x768)")
            ->type_name("[WxH]")
            ->expected(0, 1)
            ->check(CLI::Validator(
                [&options](std::string& text) {
                    std::string reason;
                    return cli::parseSize(text, kWindowSizes, &options.windowWidth, &options.windowHeight, &reason)
                               ? ""
                               : reason;
                },
                ""));
    CLI::Option* fullscreenOption = app.add_flag("--fullscreen", fullscreen, "Full screen (the default)");
    windowOption->excludes(fullscreenOption);
    app.add_option("--display", options.display, "The monitor to show on, counted from 0")
        ->check(cli::wholeNumber(0, kMaxDisplay));
    app.add_option("--vsync", vsync, "Wait for the display's refresh before each frame (default off)")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--msaa", options.msaa, "Samples per pixel for anti-aliasing: 0, 2, 4 or 8")
        ->check(CLI::IsMember({0, 2, 4, 8}));
    app.add_option("--start", options.start, "Start at a DemoTime: milliseconds, m:ss.mmm or a scene name")
        ->type_name("TIME")
        ->transform(cli::parsedNumber(parseDemoTime));
    app.add_flag("--list-scenes", listScenes, "Print the scenes (name, start, end) and exit");
    app.add_flag("--loop", options.loop, "Start again at the end instead of quitting");
    app.add_flag("--no-music", noMusic, "Show without the soundtrack");
    app.add_flag("--verbose", options.verbose, "A status line on stderr every second (frames, DemoTime, music position)");
    const cli::Outcome outcome = cli::parse(app, arguments);
    if (!outcome.run()) return outcome;
    if (listScenes) return {cli::Outcome::kPrint, sceneList()};
    options.windowed = windowOption->count() > 0;
    options.vsync = vsync == "on";
    options.music = !noMusic;
    *parsed = options;
    return {};
}
