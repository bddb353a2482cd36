/*
 * Runs veltrano-capture through the shell with its stderr sent to a log file, then returns the
 * exit status together with that log's text. Alongside it are helpers for the capture tests. One
 * sums the bytes of an output that is still being written, counting both the file under its own
 * name and its hidden partial files. Another gives each case a fresh folder. A third decodes a
 * file, failing the test when the decode fails.
 */
#include "capture_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch_folder.h"

namespace fs = std::filesystem;

Outcome capture(const std::string& arguments, const std::string& program) {
    // The pid in the log's name keeps test processes that run in parallel from writing into one
    // another's log.
    const std::string log = ::testing::TempDir() + "/capture-stderr-" + std::to_string(getpid()) + ".txt";
    const int status = std::system((program + " " + arguments + " 2>" + log).c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // A process killed by a signal counts as the shell counts it, 128 + the
    // signal: a crash is never mistaken for a clean failure.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text.str()};
}

uintmax_t bytesBeingWritten(const std::string& path) {
    const fs::path target(path);
    // A file in progress is matched either under its own name or as ".NAME.<anything>.partial" in
    // the same folder. This lets a caller watch the bytes grow before the final name appears.
    const std::string hidden = "." + target.filename().string() + ".";
    uintmax_t bytes = 0;
    std::error_code error;
    // When the folder is missing, the error is set and nothing is iterated, so the result is 0. A
    // file whose size cannot be read is skipped, not counted.
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name == target.filename().string() || (name.rfind(hidden, 0) == 0 && entry.path().extension() == ".partial"))
            if (const uintmax_t size = entry.file_size(error); !error) bytes += size;
    }
    return bytes;
}

std::string folderFor(const std::string& name) {
    return test::freshFolder("capture-" + name).string();
}

DecodedMedia decoded(const std::string& path) {
    DecodedMedia media;
    std::string error;
    EXPECT_TRUE(decodeMedia(path, &media, &error)) << error;
    return media;
}
