// The show's command line: one pure function turns the arguments into the
// options of a run, or into a cli::Outcome to act on (help, version or the
// scene list to print; one line naming a bad argument, exit 2). main() only
// acts on the result. Depends on CLI11, the command-line shapes of cli/ and the
// schedule (the scene list, the DemoTime notation of --start).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.h"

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

// Fills *options from the arguments (without the program name).
cli::Outcome parseCommandLine(const std::vector<std::string>& arguments, ShowOptions* options);

// One line per scene of the schedule: name, start, end.
std::string sceneList();
