// Data files: the files the show reads from its folder at start-up. A copy
// of the program without them is told once, in one line, which are absent
// (and where it looked); every later failure to read one of those files is
// the same cause and stays quiet, while a problem with a file that is there
// (a damaged one, say) still gets its own line. A program whose frames must
// be the show's (the tools) holds the lines about the files a frame is drawn
// from -- absent, unreadable or damaged -- and refuses to draw; the data
// they were drawn from has an identity. Depends on platform/program_folders
// (the data files, and the places the data folder was looked for), the
// embedded packs, the program's diagnostics and the standard library.
#pragma once
#include <cstddef>
#include <span>
#include <string>

namespace data_files {

// One line naming those of `names` that do not exist in the current folder,
// if any, and remembers them (in place of an earlier call's). When no place
// held the data, the line names every place looked at. Held, as damage is,
// when a file a frame is drawn from is among them (not the soundtrack
// alone).
void reportMissing(std::span<const char* const> names);

// Prints `line` on stderr unless `file` is among the files already reported
// absent ("" concerns no file and always prints): a problem that leaves the
// frames as they are (the sound). Either path separator names the same file.
void reportProblem(const std::string& file, const std::string& line);

// For a program that tells of a missing data file in a line of its own,
// saying what its absence means there (the capture's silent video): prints
// `line`, and the line of missing files leaves `file` out from then on.
void reportAbsent(const std::string& file, const std::string& line);

// Something that makes the frames not the show's: a data file a frame is
// drawn from (or the soundtrack) that is there but cannot be used as it is
// (unreadable, cut short, damaged), or a driver that cannot draw it. One
// line naming the file and what is wrong; nothing when `file` was reported
// absent. The show prints it at once and plays on as well as it can; a
// program that holds the reports prints them with noReportHeld() and stops.
void reportDamage(const std::string& line, const std::string& file = "");
void holdReports();
// For a program that held the reports: prints each as "LINE; nothing was
// written" and returns true when there were none.
bool noReportHeld();

// The data the frames were drawn from, as it was loaded: each data file's
// bytes as read (noted by its reader, the last reading of a file counting)
// and the packs linked into the program, as one hash in hex. Two programs
// that drew with the same data give the same; other bytes give another.
void noteLoaded(const std::string& file, const unsigned char* bytes, size_t length);
std::string loadedDataIdentity();

}  // namespace data_files
