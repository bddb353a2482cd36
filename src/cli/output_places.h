// Where a program's outputs go, checked before any work, by one rule for
// every program: a file's folder must exist and take a new file (probed, so
// an output that cannot be written is said at once, not after the work), a
// folder is made, a name must say the format written, and an output that is
// already there -- a file, or the files of an earlier run in an output
// folder -- is replaced only with --overwrite, else refused naming the
// option (the asset builders, build steps, replace what they made before).
// Also the one numbering of frame sequences every program writes. Depends
// on program/output_file (the probe) and the standard library
// (std::filesystem).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// The problem with writing a file at path, or "": its folder exists and
// takes a new file, the path is not a folder, and a file there already is
// replaced only when `overwrite`. A device or a pipe (/dev/null) is written
// into, not replaced, so it needs no --overwrite.
std::string fileOutputProblem(const std::string& path, bool overwrite);
// The `overwrite` of the asset builders: a build step replaces the file it
// made before.
inline constexpr bool kBuildStepReplaces = true;
// The problem with making folder path (creating it and its parents; a
// trailing slash changes nothing), or "".
std::string makeFolder(const std::string& path);
// True when path ends in `extension` (lower case, with the dot), in any case.
bool hasExtension(const std::string& path, const std::string& extension);
// The problem with an output whose name does not end in one of
// `extensions` (lower case, with the dot; compared without case), naming
// the option or argument `what`; "" when it does.
std::string extensionProblem(const std::string& what, const std::string& path,
                             const std::vector<std::string>& extensions);

// Frame sequences: FOLDER/frame-000000.png, frame-000001.png, ... numbered
// from 0, so frame n is the section's n-th, its index in a video of the
// same section; six digits keep them in order for every reader.
std::string frameFileName(int64_t index);
// The problem prepareFrameFolder would meet, found without touching
// anything: the folder need not exist yet, but could be made. "" or the
// problem.
std::string frameFolderProblem(const std::string& folder, bool overwrite,
                               const std::vector<std::string>& companions = {});
// Makes the folder of a frame sequence and checks that it takes new files.
// One that already holds frame files or the `companions` (files the
// sequence comes with, such as its soundtrack) is refused, unless
// `overwrite`: then they are removed, so the new sequence never mixes with
// the old. "" or the problem.
std::string prepareFrameFolder(const std::string& folder, bool overwrite,
                               const std::vector<std::string>& companions = {});
// The same for a folder a program writes the files `names` into.
std::string prepareFolderFor(const std::string& folder, bool overwrite, const std::vector<std::string>& names);

}  // namespace cli
