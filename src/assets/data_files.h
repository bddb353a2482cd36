// Data files: the files the show reads from its folder at start-up. A copy
// of the program without them is told once, in one line, which are absent;
// every later failure to read one of those files is the same cause and stays
// quiet, while a problem with a file that is there (a damaged one, say)
// still gets its own line, which a tool can hold and act on. Depends on
// platform/program_folders (the places the data folder was looked for), the
// program's diagnostics and the standard library.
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

// For a program that tells of a missing data file in a line of its own,
// saying what its absence means there (the capture's silent video): prints
// `line`, and the line of missing files leaves `file` out from then on.
void reportAbsent(const std::string& file, const std::string& line);

// A data file that is there but cannot be used as it is (cut short,
// damaged, failing): one line naming the file and what is wrong. The show
// prints it at once and plays on as well as it can; a program that holds
// the reports (the tools, whose frames would not be the show's) prints them
// with noDamageHeld() and stops.
void reportDamage(const std::string& line);
void holdDamageReports();
// For a program that held the reports: prints each as "LINE; nothing was
// written" and returns true when there were none.
bool noDamageHeld();

}  // namespace data_files
