// The show's command line: one pure function turns the arguments into the
// options of a run, or into a cli::Outcome to act on (help, version or the
// scene list to print; one line naming a bad argument, exit 2; an output
// file that cannot be written, exit 1). main() only acts on the result.
// Depends on CLI11, the command-line shapes of cli/ and the schedule (the
// scene list, the DemoTime notation of --start and --stop).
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
    int renderWidth = 0, renderHeight = 0;  // drawn at this size and scaled to the window; 0 draws at the window's
    int64_t start = 0;      // DemoTime of the first frame
    int64_t stop = -1;      // the show ends when DemoTime reaches it; -1: at the end of the timeline
    bool loop = false;      // back to the start at the end (or at the stop) instead of quitting
    bool music = true;
    bool verbose = false;   // a status line on stderr once a second
    bool benchmark = false; // every frame of a 60 fps grid from start to stop, as fast as they draw
    std::string report;     // the benchmark's figures as JSON, when set
    std::string plot;       // the benchmark's frame times as a .png or .svg picture, when set
    bool overwrite = false;  // --report and --plot may replace files already there

    bool drawsOffScreen() const { return renderWidth > 0; }
    // Where a section ends: the stop, or the end of the show.
    int64_t sectionEnd() const;
};

// Fills *options from the arguments (without the program name).
cli::Outcome parseCommandLine(const std::vector<std::string>& arguments, ShowOptions* options);

// One line per scene of the schedule: name, start, end.
std::string sceneList();
