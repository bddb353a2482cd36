#include "app/show_options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>
#include <sstream>

#include "platform/program_folders.h"
#include "timeline/scene_windows.h"

namespace {

constexpr const char* kVersion = "veltrano " VELTRANO_VERSION;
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

bool parseWindowSize(const std::string& text, int* width, int* height, std::string* reason) {
    static const std::regex form("([0-9]{1,5})x([0-9]{1,5})");
    std::smatch parts;
    if (!std::regex_match(text, parts, form)) {
        *reason = "expected WIDTHxHEIGHT, e.g. 1024x768, not '" + text + "'";
        return false;
    }
    *width = std::stoi(parts[1]);
    *height = std::stoi(parts[2]);
    if (*width < 1 || *height < 1 || *width > kMaxWindowSide || *height > kMaxWindowSide) {
        *reason = "each side must be 1 to " + std::to_string(kMaxWindowSide) + " pixels, not " + text;
        return false;
    }
    return true;
}

// A CLI11 check from a parser that explains its refusals.
template <typename Parse>
CLI::Validator explained(Parse parse) {
    return CLI::Validator(
        [parse](std::string& text) {
            std::string reason;
            return parse(text, &reason) ? std::string() : reason;
        },
        "");
}

}  // namespace

std::string formatDemoTime(int64_t ms) {
    char text[32];
    const char* sign = ms < 0 ? "-" : "";
    if (ms < 0) ms = -ms;
    std::snprintf(text, sizeof text, "%s%lld:%02lld.%03lld", sign, static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

bool parseStartTime(std::string_view text, int64_t* ms, std::string* reason) {
    static const std::regex milliseconds("[0-9]{1,9}");
    static const std::regex clock("([0-9]{1,4}):([0-5][0-9])(\\.([0-9]{1,3}))?");
    const std::string value(text);
    std::smatch parts;
    if (std::regex_match(value, milliseconds)) {
        *ms = std::stoll(value);
    } else if (std::regex_match(value, parts, clock)) {
        std::string fraction = parts[4].str();
        fraction.resize(3, '0');  // .5 is half a second
        *ms = std::stoll(parts[1]) * 60000 + std::stoll(parts[2]) * 1000 + std::stoll(fraction);
    } else if (const ScheduleEntry* scene = findScene(value)) {
        *ms = scene->start;
    } else {
        *reason = "'" + value + "' is neither a time (milliseconds or m:ss.mmm) nor a scene (see --list-scenes)";
        return false;
    }
    if (*ms > kShowEndMs) {
        *reason = value + " is past the end of the show (" + formatDemoTime(kShowEndMs) + ")";
        return false;
    }
    return true;
}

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

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    ShowOptions& options = result.options;
    CLI::App app("The veltrano show: full screen from start to end, Escape quits.", "veltrano");
    app.set_version_flag("--version", kVersion);
    app.footer(std::string(kKeysHelp) + "\n" + program_folders::kHelpText);
    std::string window, start, vsync;
    bool fullscreen = false, listScenes = false, noMusic = false;
    CLI::Option* windowOption =
        app.add_option("--window", window, "A resizable window instead of full screen (default 1024x768)")
            ->type_name("[WxH]")
            ->expected(0, 1)
            ->check(explained([&options](const std::string& text, std::string* reason) {
                return parseWindowSize(text, &options.windowWidth, &options.windowHeight, reason);
            }));
    CLI::Option* fullscreenOption = app.add_flag("--fullscreen", fullscreen, "Full screen (the default)");
    windowOption->excludes(fullscreenOption);
    app.add_option("--display", options.display, "The monitor to show on, counted from 0")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--vsync", vsync, "Wait for the display's refresh before each frame (default off)")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--msaa", options.msaa, "Samples per pixel for anti-aliasing: 0, 2, 4 or 8")
        ->check(CLI::IsMember({0, 2, 4, 8}));
    app.add_option("--start", start, "Start at a DemoTime: milliseconds, m:ss.mmm or a scene name")
        ->type_name("TIME")
        ->check(explained([&options](const std::string& text, std::string* reason) {
            return parseStartTime(text, &options.start, reason);
        }));
    app.add_flag("--list-scenes", listScenes, "Print the scenes (name, start, end) and exit");
    app.add_flag("--loop", options.loop, "Start again at the end instead of quitting");
    app.add_flag("--no-music", noMusic, "Show without the soundtrack");
    app.add_flag("--verbose", options.verbose, "A status line on stderr every second (frames, DemoTime, music position)");

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.run = false;
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.run = false;
        result.output = std::string(kVersion) + "\n";
        return result;
    } catch (const CLI::ParseError& error) {
        result.run = false;
        result.exitCode = 2;
        result.error = "veltrano: " + std::string(error.what()) + "\n" + app.help();
        return result;
    }
    options.windowed = windowOption->count() > 0;
    options.vsync = vsync == "on";
    options.music = !noMusic;
    if (listScenes) {
        result.run = false;
        result.output = sceneList();
    }
    return result;
}
