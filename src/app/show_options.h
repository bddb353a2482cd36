// The show's command line: one pure function turns the arguments into the
// options of a run, or into the text to print and the status to exit with
// (help, version, the scene list, or an error with the usage). main() only
// acts on the result. Also the DemoTime notation the options, the scene
// list and the information overlay share. Depends on CLI11 and the schedule.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ShowOptions {
    bool windowed = false;  // a decorated, resizable window instead of full screen
    int windowWidth = 1024, windowHeight = 768;
    int display = 0;        // the monitor, for either mode
    bool vsync = false;     // the show draws frames back to back unless asked
    int msaa = 0;           // samples per pixel; 0 is none
    int64_t start = 0;      // DemoTime of the first frame
    bool loop = false;      // back to 0 at the end instead of quitting
    bool music = true;
    bool verbose = false;   // a status line on stderr once a second
};

struct CommandLine {
    ShowOptions options;
    bool run = true;      // false: print the texts and exit with exitCode
    int exitCode = 0;
    std::string output;   // for stdout
    std::string error;    // for stderr
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);  // without the program name

// "m:ss.mmm", e.g. 1:05.250 for 65250 ms.
std::string formatDemoTime(int64_t ms);
// A DemoTime given as milliseconds ("65250"), as m:ss or m:ss.mmm, or as a
// scene's name (its start). False, with the reason, for anything else or a
// time past the end of the show.
bool parseStartTime(std::string_view text, int64_t* ms, std::string* reason);
// One line per scene of the schedule: name, start, end.
std::string sceneList();
