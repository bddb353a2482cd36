// veltrano-capture run as its users run it, from the run folder, for the
// capture tests: its exit status and what it said, a fresh folder for each
// case's files, and a file decoded back as a player would.
#pragma once
#include <string>

#include "decoded_media.h"

struct Outcome {
    int status = -1;
    std::string errors;  // what it wrote on stderr
};

Outcome capture(const std::string& arguments, const std::string& program = "./veltrano-capture");

// An empty folder of the case's own (CTest runs the cases of one fixture as
// parallel processes).
std::string folderFor(const std::string& name);

// The file decoded; a failure to decode fails the test.
DecodedMedia decoded(const std::string& path);
