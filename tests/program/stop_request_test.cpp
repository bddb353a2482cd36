// SIGINT and SIGTERM, in a child process each: a program that does not
// look ends at once, one that looks sees the request and stops itself, and
// a second signal ends even that one at once. Either way the output in hand
// leaves no temporary file, and the status is 128 + the signal.
#include "program/stop_request.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "program/diagnostics.h"
#include "program/output_file.h"
#include "support/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

struct Case {
    stop_request::Mode mode;
    int signal;
    int count;        // how many times it is sent
    bool endsAtOnce;  // the handler ends the process, not the program
};

TEST(StopRequestTest, SignalsEndOrStopTheProgramWithTheirStatusAndLeaveNoTemporaryFile) {
    using stop_request::Mode;
    const Case cases[] = {
        {Mode::kAtOnce, SIGINT, 1, true},
        {Mode::kAtOnce, SIGTERM, 1, true},
        {Mode::kBetweenSteps, SIGTERM, 1, false},
        {Mode::kBetweenSteps, SIGINT, 2, true},
    };
    const test::ScratchFolder scratch("stop_request");
    const fs::path& dir = scratch.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.signal) + " x" + std::to_string(c.count));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string err = (dir / "err").string();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!freopen(err.c_str(), "w", stderr)) _exit(99);
            diagnostics::setProgramName("tester");
            stop_request::install(c.mode);
            OutputFile file((dir / "out.bin").string());
            if (!file.create(nullptr)) _exit(98);
            file.write("half", 4);
            for (int k = 0; k < c.count; ++k) raise(c.signal);
            // Only a program that looks gets here, once.
            if (!stop_request::requested() || stop_request::signalNumber() != c.signal) _exit(97);
            std::fprintf(stderr, "tester: stopped by %s\n", stop_request::signalName());
            file.discard();
            std::fflush(stderr);
            _exit(stop_request::exitStatus());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        std::ifstream in(err);
        const std::string said{std::istreambuf_iterator<char>(in), {}};
        const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_NE(said.find(c.endsAtOnce ? "tester: interrupted by " + name : "tester: stopped by " + name),
                  std::string::npos)
            << said;
        fs::remove(err);
        EXPECT_TRUE(fs::is_empty(dir)) << "a temporary file was left";
    }
}

}  // namespace
