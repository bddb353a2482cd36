// Data files: the files the show reads from its folder at start-up. A copy
// of the program without them is told once, in one line, which are absent;
// every later failure to read one of those files is the same cause and stays
// quiet, while a problem with a file that is there (a damaged one, say)
// still gets its own line. Depends on the standard library only.
#pragma once
#include <initializer_list>
#include <string>

namespace data_files {

// Prints one line naming those of `names` that do not exist in the current
// folder, if any, and remembers them (in place of an earlier call's).
void reportMissing(std::initializer_list<const char*> names);

// Prints `line` on stderr unless `file` is among the files already reported
// absent ("" concerns no file and always prints). Either path separator
// names the same file.
void reportProblem(const std::string& file, const std::string& line);

}  // namespace data_files
