// Program folders: where a program finds the show's data files and where it
// keeps its logs, so that the same executables run from the build tree, from
// an install under any prefix (moved, or read-only) and from an unpacked
// package.
//
// Data: the first of these that holds any of the data files --
//   1. $VELTRANO_DATA_DIR, when set;
//   2. the executable's own folder (the build tree's run folder);
//   3. ../share/veltrano from the executable's real path (an install).
// Logs: one rule for every program that keeps them (the show, the renderer,
// the capture, the viewers, the benchmarks): beside the executable when its
// folder is a build tree's run folder (the build leaves a marker file
// there); anywhere else in $XDG_STATE_HOME/veltrano (default
// ~/.local/state/veltrano), made when needed, so nothing is ever written
// into an install or into the folder a tool happens to be started from.
//
// Until a program settles its folders, files are found in the current folder
// and logs are written there (tests rely on that). Depends on the program's
// diagnostics, the standard library and POSIX.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace program_folders {

// The files the show reads from its data folder.
inline constexpr std::array<const char*, 3> kDataFiles = {"shaders.cfg", "GFX/GFX.DAT", "music.mp3"};
// Those every frame is drawn from (the rest is the soundtrack).
inline constexpr std::array<std::string_view, 2> kPictureDataFiles = {"shaders.cfg", "GFX/GFX.DAT"};
// The file the build puts into its run folder to mark it as a build tree's.
inline constexpr const char* kBuildTreeMarker = ".build-tree";

struct DataLookup {
    std::string folder;              // the data folder; when none was found, the executable's own
    bool found = false;
    std::vector<std::string> tried;  // every place looked at, in order
};

// Looks for the data folder of `executable` (an absolute, real path);
// `overrideFolder` is $VELTRANO_DATA_DIR or null (relative paths are taken
// from the current folder).
DataLookup findDataFolder(const char* overrideFolder, const std::string& executable);

struct LogPlace {
    std::string folder;   // absolute; empty when logs cannot be kept
    std::string problem;  // why not, in a few words, when folder is empty
};

// Beside `executable` in a build tree; otherwise the state folder from the
// two variables (either may be null), made when missing and checked for
// writing.
LogPlace chooseLogFolder(const std::string& executable, const char* xdgStateHome, const char* home);

// Chooses the log folder for this executable, saying in one line on stderr
// when logs cannot be kept. Every program that writes logs calls it (or
// enterDataFolder) before it loads anything.
void settleLogFolder();

// The whole start-up step of a program that runs the show: finds the data
// folder, makes it current and settles the log folder. False when the data
// folder (or, with none found, the executable's folder) cannot be entered.
bool enterDataFolder();

// The paragraphs of --help (and so of the manual pages) on the variables
// and files above, for every program that runs the show.
extern const char* const kHelpText;

// The outcome of enterDataFolder, or null before it ran.
const DataLookup* settledLookup();

// Where the log called `name` goes: in the log folder once settled, else in
// the current folder. Empty when logs cannot be kept, so opening it fails
// the way a log that cannot be written always has: the log is skipped.
std::string logPath(const char* name);

}  // namespace program_folders
