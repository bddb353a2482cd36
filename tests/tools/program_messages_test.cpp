// What programs say and where they keep their logs, run as a user runs
// them: every line a program writes on stderr starts with its name, also
// the lines from deep in the engine (the display, the data files, the
// logs); a missing soundtrack is one line; and a program started outside
// the build tree's run folder keeps its logs in the state folder, never in
// the folder it was started from or the one it reads.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class ProgramMessages : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"cwd", "state", "cut-data/GFX", "no-music", "run"})
            fs::create_directories(dir_ / folder);
        std::ofstream(dir_ / "a-file") << "x";
        // The show's noise volume cut short, alone in a data folder.
        std::ifstream volume(fs::path(RUN_DIR) / "GFX" / "GFX.DAT", std::ios::binary);
        std::vector<char> head(5000);
        volume.read(head.data(), std::streamsize(head.size()));
        std::ofstream(dir_ / "cut-data" / "GFX" / "GFX.DAT", std::ios::binary).write(head.data(), volume.gcount());
        // The show's data without its soundtrack; the shader list alone.
        for (const char* name : {"shaders.cfg", "shaders", "GFX"})
            fs::create_symlink(fs::path(RUN_DIR) / name, dir_ / "no-music" / name);
        for (const char* name : {"shaders.cfg", "shaders"})
            fs::create_symlink(fs::path(RUN_DIR) / name, dir_ / "run" / name);
    }
    const test::ScratchFolder scratch_{"program_messages"};
    const fs::path& dir_ = scratch_.path();

    // Runs program from the folder "cwd" with `environment` set, where "@"
    // stands for this test's folder; the exit status.
    int run(const std::string& program, const std::string& arguments, const std::string& environment) {
        std::string command = "cd @/cwd && env -u VELTRANO_DATA_DIR XDG_STATE_HOME=@/state " + environment + " " +
                              program + " " + arguments + " >@/out 2>@/err";
        for (size_t at; (at = command.find('@')) != std::string::npos;) command.replace(at, 1, dir_.string());
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> errorLines() const {
        std::ifstream in(dir_ / "err");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(ProgramMessages, EveryLineOnStderrStartsWithTheProgramsNameAndEachThingIsSaidOnce) {
    struct Case {
        const char* program;
        const char* arguments;
        const char* environment;
        int status;
        const char* said;  // exactly one line says it
    } cases[] = {
        {SHOW, "--window", "DISPLAY=:4242 SDL_AUDIODRIVER=dummy", 1, "display :4242"},
        {RENDER_TOOL, "--time 1000 --out @/x.png", "VELTRANO_DATA_DIR=@/cut-data", 1,
         "noise volume GFX/GFX.DAT: cut short"},
        {MESHVIEW_TOOL, "SOLDIER0 @/soldier.png", "XDG_STATE_HOME=@/a-file/state", 0,
         "logs are not kept: cannot make @/a-file/state/veltrano"},
        {CAPTURE_TOOL, "@/silent.mkv --size 320x240 --from 1000 --to 1100 --fps 10", "VELTRANO_DATA_DIR=@/no-music", 0,
         "music.mp3"},
    };
    for (const Case& c : cases) {
        const std::string name = fs::path(c.program).filename().string();
        SCOPED_TRACE(name + " " + c.arguments + " with " + c.environment);
        EXPECT_EQ(run(c.program, c.arguments, c.environment), c.status);
        std::string said = c.said;
        for (size_t at; (at = said.find('@')) != std::string::npos;) said.replace(at, 1, dir_.string());
        const std::vector<std::string> lines = errorLines();
        std::ostringstream all;
        for (const std::string& line : lines) all << line << "\n";
        for (const std::string& line : lines) EXPECT_EQ(line.rfind(name + ": ", 0), 0u) << all.str();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(said) != std::string::npos; }),
                  1)
            << all.str();
    }
    // The soundtrack's one line is the capture's warning, saying what it means.
    const std::vector<std::string> lines = errorLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "veltrano-capture: warning: music.mp3: No such file or directory; the video has no sound"),
              lines.end());
}

// Outside the build tree's run folder a program's logs go into the state
// folder, as the installed show's do: not into the folder it was started
// from (the source tree, run as the README shows) nor into a folder it reads.
TEST_F(ProgramMessages, ProgramsOutsideTheRunFolderKeepTheirLogsInTheStateFolder) {
    struct Case {
        const char* program;
        const char* arguments;
        const char* log;
    } cases[] = {
        {MESHVIEW_TOOL, "SOLDIER0 @/soldier.png", "log.txt"},
        {SHADER_VIEWS_TOOL, "@/run @/views", "shaders.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fs::path(c.program).filename().string());
        ASSERT_EQ(run(c.program, c.arguments, ""), 0) << errorLines().size();
        EXPECT_TRUE(fs::is_regular_file(dir_ / "state" / "veltrano" / c.log));
        EXPECT_TRUE(fs::is_empty(dir_ / "cwd"));
        EXPECT_FALSE(fs::exists(dir_ / "run" / c.log));
    }
}

}  // namespace
