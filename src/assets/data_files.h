// Data files: the files the show reads from its folder at start-up. A copy
// of the program without them is told once, in one line, which are absent;
// every later failure to read one of those files is the same cause and stays
// quiet, while a problem with a file that is there (a damaged one, say)
// still gets its own line. Depends on platform/program_folders (the places
// the data folder was looked for) and the standard library.
#pragma once
#include <span>
#include <string>

namespace data_files {

// Prints one line naming those of `names` that do not exist in the current
// folder, if any, and remembers them (in place of an earlier call's). When
// no place held the data, the line names every place looked at.
void reportMissing(std::span<const char* const> names);

// Prints `line` on stderr unless `file` is among the files already reported
// absent ("" concerns no file and always prints). Either path separator
// names the same file.
void reportProblem(const std::string& file, const std::string& line);

}  // namespace data_files
