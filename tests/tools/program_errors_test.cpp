// Every tool run as a user runs it, with arguments that are wrong or outputs
// that cannot be written: each exits 2 (usage) or 1 (failure) with one line
// on stderr naming the problem, before any slow work, under a memory limit
// (nothing allocates without bound), and writes nothing. --help goes to
// stdout with status 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class ProgramErrors : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "empty");
        std::ofstream(dir_ / "a-file") << "x";
    }
    const test::ScratchFolder scratch_{"program_errors"};
    const fs::path& dir_ = scratch_.path();

    // Runs program with arguments, where "@" stands for this test's folder.
    int run(const std::string& program, std::string arguments) {
        for (size_t at; (at = arguments.find('@')) != std::string::npos;) arguments.replace(at, 1, dir_.string());
        const std::string command = "ulimit -v 4000000; " + program + " " + arguments + " >" + (dir_ / "out").string() +
                                    " 2>" + (dir_ / "err").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const char* name) const {
        std::ifstream in(dir_ / name);
        return {std::istreambuf_iterator<char>(in), {}};
    }

};

TEST_F(ProgramErrors, BadArgumentsGetOneLineNamingTheProblem) {
    struct Case { const char* program; const char* arguments; int status; const char* named; } cases[] = {
        {RENDER_TOOL, "", 2, "say what to render"},
        {RENDER_TOOL, "--time 250000 --out @/x.png", 2, "--time: 250000 is past the end of the show"},
        {RENDER_TOOL, "--from 0 --to 999999999999 --step 1 --out-dir @/d", 2, "--to: 999999999999 is past the end"},
        {RENDER_TOOL, "--time 5 --out @/x.jpg", 2, "must end in .png"},
        {RENDER_TOOL, "--time 5 --out @/missing/x.png", 1, "does not exist"},
        {RENDER_TOOL, "--from 0 --to 10 --step 5 --out-dir @/a-file", 1, "--out-dir: '"},
        {SHADER_VIEWS_TOOL, "", 2, "RUN-DIR"},
        {SHADER_VIEWS_TOOL, "@/missing @/views", 1, "RUN-DIR: '"},
        {SHADER_VIEWS_TOOL, "@/empty @/views", 1, "has no shaders.cfg"},
        {SHADER_VIEWS_TOOL, RUN_DIR " @/a-file", 1, "OUT-DIR: '"},
        {SHADERS_TOOL, "@/missing.txt @/pack", 2, "MANIFEST"},
        {MESHVIEW_TOOL, "", 2, "NAME"},
        {MESHVIEW_TOOL, "--eye 1,2 SOLDIER0 @/x.png", 2, "--eye: '1,2'"},
        {MESHVIEW_TOOL, "NO-SUCH-MESH @/x.png", 1, "no mesh named NO-SUCH-MESH; the pack has: "},
        {MESHVIEW_TOOL, "SOLDIER0 @/missing/x.png", 1, "does not exist"},
        {MESHVIEW_TOOL, "--models " RUN_DIR "/GFX/GFX.DAT SOLDIER0 @/x.png", 1, "GFX.DAT is not a whole model pack ("},
        {MESHVIEW_TOOL, "--textures " RUN_DIR "/GFX/GFX.DAT SOLDIER0 @/x.png", 1, "GFX.DAT is not a whole texture pack ("},
        {MUSIC_TOOL, "", 2, "OUT.mp3"},
        {MUSIC_TOOL, "@/missing/music.mp3", 1, "does not exist"},
        {MUSIC_TOOL, "@/music.mp3 --preview @/empty", 2, "/empty' must end in .png"},
        {MUSIC_TOOL, "@/x.wav", 2, "/x.wav' must end in .mp3"},
        {MUSIC_TOOL, "@/music.mp3 --wav @/x.mp3", 2, "/x.mp3' must end in .wav"},
        {TEXPACK_TOOL, "", 2, "--output PACK or --input PACK"},
        {TEXPACK_TOOL, "--output @/t.pak --threads many", 2, "--threads: 'many' is not a whole number"},
        {TEXPACK_TOOL, "--output @/missing/t.pak", 1, "does not exist"},
        {MODELPACK_TOOL, "@/missing/m.pak", 1, "does not exist"},
        {NOISEVOLUME_TOOL, "", 2, "OUTPUT"},
        {NOISEVOLUME_TOOL, "@/missing/GFX.DAT", 1, "does not exist"},
    };
    for (const Case& c : cases) {
        const std::string name = fs::path(c.program).filename().string();
        SCOPED_TRACE(name + " " + c.arguments);
        EXPECT_EQ(run(c.program, c.arguments), c.status);
        const std::string err = read("err");
        EXPECT_EQ(err.rfind(name + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    for (const char* left : {"x.png", "x.jpg", "d", "views", "pack", "music.mp3", "t.pak"})
        EXPECT_FALSE(fs::exists(dir_ / left)) << left;
}

// Every program answers --help and --version alone, on standard output,
// before anything else it would need (a required argument, a display). The
// help speaks the reader's words, none of the option parser's notes.
TEST_F(ProgramErrors, HelpAndVersionGoToStandardOutput) {
    const std::regex parserNotes(R"(\b(TEXT|INT|UINT|FLOAT)\b|Excludes:|Needs:|REQUIRED|:[[{])");
    for (const char* program : {RENDER_TOOL, SHADER_VIEWS_TOOL, SHADERS_TOOL, MESHVIEW_TOOL, MUSIC_TOOL, BWL_TOOL,
                                TEXPACK_TOOL, MODELPACK_TOOL, NOISEVOLUME_TOOL, SHOW, CAPTURE_TOOL, ICON_TOOL,
                                CAPTURE_OVERHEAD}) {
        const std::string name = fs::path(program).filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(run(program, "--help"), 0);
        EXPECT_NE(read("out").find("Usage:"), std::string::npos);
        EXPECT_FALSE(std::regex_search(read("out"), parserNotes)) << read("out");
        EXPECT_EQ(read("err"), "");
        EXPECT_EQ(run(program, "--version"), 0);
        EXPECT_EQ(read("out"), name + " " + VELTRANO_VERSION + "\n");
        EXPECT_EQ(read("err"), "");
    }
}

}  // namespace
