/*
 * Decides where the program reads its data and writes its logs. enterDataFolder reads the
 * program's path from /proc/self/exe and finds the data folder. It then settles the log folder and
 * changes into the data folder, so relative data paths resolve there. The lookup is kept for
 * settledLookup, and logPath builds log file names from the settled folder. findDataFolder and
 * chooseLogFolder take all their inputs as arguments, so any paths can be passed to them.
 */
#include "platform/program_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "program/diagnostics.h"

namespace program_folders {
namespace {

namespace fs = std::filesystem;

// Empty until enterDataFolder has read the program's path. Until settleLogFolder runs, logPath
// gives bare names that resolve against the working folder.
std::optional<DataLookup> settled;
std::string logFolder;
bool logsKept = true;

// A folder counts as holding data when any one of kDataFiles exists in it; an error while checking
// counts as absent.
bool holdsData(const fs::path& folder) {
    for (const char* name : kDataFiles) {
        std::error_code error;
        if (fs::exists(folder / name, error)) return true;
    }
    return false;
}

std::string executablePath() {
    char path[PATH_MAX];
    // readlink writes no terminator, so the returned length bounds the string. A failure returns
    // -1 and gives "", on which enterDataFolder returns false.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// The XDG base directory rules: a relative value counts as unset.
bool usable(const char* variable) { return variable != nullptr && variable[0] == '/'; }

// A non-empty HOME wins; otherwise the home from the password database, or null when neither gives
// one.
const char* homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr ? user->pw_dir : nullptr;
}

}  // namespace

const char* const kHelpText =
    "Environment:\n"
    "  VELTRANO_DATA_DIR           a folder of the show's data files, looked in first\n"
    "  XDG_STATE_HOME              logs go into its veltrano folder (default\n"
    "                              ~/.local/state/veltrano)\n"
    "\n"
    "Files:\n"
    "  The data files (shaders.cfg with the shaders it lists, GFX/GFX.DAT,\n"
    "  music.mp3) are looked for in $VELTRANO_DATA_DIR, beside the program, then\n"
    "  in ../share/veltrano from the program's real path. Each run writes the\n"
    "  logs shaders.log and log.txt into $XDG_STATE_HOME/veltrano, or beside the\n"
    "  program in a build tree.\n";

// Tries the override first (made absolute against the working folder, skipped when empty or when
// that fails), then the program's folder, then ../share/veltrano. E.g. /usr/bin/veltrano gives
// /usr/bin, then /usr/share/veltrano. When none holds data, the result is the program's folder
// with found false and every place in tried.
DataLookup findDataFolder(const char* overrideFolder, const std::string& executable) {
    const fs::path programFolder = fs::path(executable).parent_path();
    std::vector<fs::path> places;
    if (overrideFolder != nullptr && overrideFolder[0] != '\0') {
        std::error_code error;
        const fs::path folder = fs::absolute(overrideFolder, error);
        if (!error) places.push_back(folder);
    }
    places.push_back(programFolder);
    places.push_back((programFolder / ".." / "share" / "veltrano").lexically_normal());

    DataLookup lookup;
    for (const fs::path& place : places) {
        lookup.tried.push_back(place.string());
        if (!holdsData(place)) continue;
        lookup.folder = place.string();
        lookup.found = true;
        return lookup;
    }
    lookup.folder = programFolder.string();
    return lookup;
}

LogPlace chooseLogFolder(const std::string& executable, const char* xdgStateHome, const char* home) {
    const fs::path programFolder = fs::path(executable).parent_path();
    std::error_code error;
    // The marker file beside the program means a build tree, so the logs stay beside it.
    if (fs::exists(programFolder / kBuildTreeMarker, error)) return {programFolder.string(), ""};
    fs::path base;
    // E.g. XDG_STATE_HOME unset and HOME=/home/u give /home/u/.local/state/veltrano; relative
    // values are ignored.
    if (usable(xdgStateHome))
        base = xdgStateHome;
    else if (usable(home))
        base = fs::path(home) / ".local" / "state";
    else
        return {"", "no home folder to keep them in"};
    const fs::path folder = base / "veltrano";
    // An existing folder is no error; writability is checked apart.
    fs::create_directories(folder, error);
    if (error) return {"", "cannot make " + folder.string() + " (" + error.message() + ")"};
    if (access(folder.c_str(), W_OK) != 0)
        return {"", "cannot write to " + folder.string() + " (" + std::strerror(errno) + ")"};
    return {folder.string(), ""};
}

void settleLogFolder() {
    const LogPlace logs = chooseLogFolder(executablePath(), std::getenv("XDG_STATE_HOME"), homeFolder());
    logFolder = logs.folder;
    // An empty folder turns logging off, and logPath then returns "" for every name.
    logsKept = !logs.folder.empty();
    if (!logsKept) diagnostics::print("logs are not kept: %s", logs.problem.c_str());
}

bool enterDataFolder() {
    const std::string executable = executablePath();
    if (executable.empty()) return false;
    settled = findDataFolder(std::getenv("VELTRANO_DATA_DIR"), executable);
    settleLogFolder();
    // The lookup and log folder stay settled even when chdir fails and false is returned.
    return chdir(settled->folder.c_str()) == 0;
}

const DataLookup* settledLookup() { return settled ? &*settled : nullptr; }

std::string logPath(const char* name) {
    if (!logsKept) return "";
    return logFolder.empty() ? name : logFolder + "/" + name;
}

}  // namespace program_folders
