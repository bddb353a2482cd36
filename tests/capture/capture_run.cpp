#include "capture_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

Outcome capture(const std::string& arguments, const std::string& program) {
    const std::string log = ::testing::TempDir() + "/capture-stderr-" + std::to_string(getpid()) + ".txt";
    const int status = std::system((program + " " + arguments + " 2>" + log).c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // A process killed by a signal counts as the shell counts it, 128 + the
    // signal: a crash is never mistaken for a clean failure.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text.str()};
}

std::string folderFor(const std::string& name) {
    const std::string folder = ::testing::TempDir() + "/capture-" + name + "-" + std::to_string(getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

DecodedMedia decoded(const std::string& path) {
    DecodedMedia media;
    std::string error;
    EXPECT_TRUE(decodeMedia(path, &media, &error)) << error;
    return media;
}
