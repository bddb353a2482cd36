// Where a program's outputs go, checked before any work: a file's folder
// must exist, a folder is made, a name must say the format written, and a
// numbered frame sequence never mixes with an earlier one. Also the one
// numbering of frame sequences every program writes. Depends on the
// standard library (std::filesystem).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// The problem with writing a file at path, or "" when its folder exists and
// the path is not a folder itself.
std::string fileOutputProblem(const std::string& path);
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
std::string frameFolderProblem(const std::string& folder, bool overwrite);
// Makes the folder of a frame sequence. One that already holds frame files
// is refused, unless `overwrite`: then they and the `companions` (files the
// sequence comes with, such as its soundtrack) are removed, so the new
// sequence never mixes with the old. "" or the problem.
std::string prepareFrameFolder(const std::string& folder, bool overwrite,
                               const std::vector<std::string>& companions = {});

}  // namespace cli
