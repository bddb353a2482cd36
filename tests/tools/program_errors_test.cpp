// Every tool run as a user runs it, with arguments that are wrong, outputs
// that cannot or may not be written, or data files it cannot draw without:
// each exits 2 (usage) or 1 (failure) with one line on stderr naming the
// problem, before any slow work (the data files: before any frame), under a
// memory limit (nothing allocates without bound), and writes nothing.
// --help goes to stdout with status 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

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

    // `text` with every "@" standing for this test's folder.
    std::string expand(std::string text) const {
        for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir_.string());
        return text;
    }
    // Runs program with arguments, both expanded.
    int run(const std::string& program, const std::string& arguments) {
        const std::string command = "ulimit -v 4000000; " + expand(program) + " " + expand(arguments) + " >" +
                                    (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Status 1 and one line on stderr, "NAME: " and then `named` (expanded).
    void expectOneFailureLine(const std::string& name, int status, const std::string& named) const {
        EXPECT_EQ(status, 1);
        const std::string err = read("err");
        EXPECT_EQ(err.rfind(name + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(expand(named)), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // The names in the folder, its hidden temporary files among them.
    std::vector<std::string> namesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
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
        {BITMAPFONT_TOOL, "--size 13 --name f @/a-file", 2, "OUT"},
        {BITMAPFONT_TOOL, "--size 13 --name 9f @/a-file @/x.cpp", 2, "--name: '9f' is not a C++ name"},
        {BITMAPFONT_TOOL, "--size 200 --name f @/a-file @/x.cpp", 2, "--size"},
        {BITMAPFONT_TOOL, "--size 13 --name f @/a-file @/missing/x.cpp", 1, "does not exist"},
        {BITMAPFONT_TOOL, "--size 13 --name f @/a-file @/x.cpp", 1, "cannot read the font "},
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
    for (const char* left : {"x.png", "x.jpg", "d", "views", "pack", "music.mp3", "t.pak", "x.cpp"})
        EXPECT_FALSE(fs::exists(dir_ / left)) << left;
}

// The GL device is chosen with --gpu or, when it is not given, VELTRANO_GPU:
// a device that does not exist is a usage error that names the devices
// this machine has (at least the software renderer), before any drawing.
TEST_F(ProgramErrors, AWrongGpuNamesTheDevicesFound) {
    struct Case { const char* program; const char* arguments; const char* named; } cases[] = {
        {RENDER_TOOL, "--gpu 7 --time 5 --out @/x.png", "device 7 does not exist; found 0: "},
        {RENDER_TOOL, "--gpu fast --time 5 --out @/x.png", "--gpu: 'fast' is not auto, software or a device number"},
        {"VELTRANO_GPU=7 " RENDER_TOOL, "--time 5 --out @/x.png", "device 7 does not exist; found 0: "},
        {"VELTRANO_GPU=fast " RENDER_TOOL, "--time 5 --out @/x.png", "VELTRANO_GPU: 'fast' is not auto"},
        {CAPTURE_TOOL, "@/x.mkv --gpu 99 --size 320x240 --from 0 --to 100", "device 99 does not exist; found 0: "},
        {MESHVIEW_TOOL, "--gpu 99 SOLDIER0 @/x.png", "device 99 does not exist; found 0: "},
        {SHADER_VIEWS_TOOL, "--gpu 99 " RUN_DIR " @/views", "device 99 does not exist; found 0: "},
    };
    for (const Case& c : cases) {
        const std::string program = c.program, name = fs::path(program.substr(program.find(' ') + 1)).filename();
        SCOPED_TRACE(program + " " + c.arguments);
        EXPECT_EQ(run(c.program, c.arguments), 2);
        const std::string err = read("err");
        EXPECT_EQ(err.rfind(name + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        if (std::string(c.named).find("found") != std::string::npos)
            EXPECT_NE(err.find("(software)"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    for (const char* left : {"x.png", "x.mkv"}) EXPECT_FALSE(fs::exists(dir_ / left)) << left;
}

// --gpu software, or VELTRANO_GPU=software, draws on the software device
// at the size asked for, and --verbose names the renderer and the device.
TEST_F(ProgramErrors, TheSoftwareDeviceDrawsAtTheSizeAskedFor) {
    struct Case { const char* program; const char* choice; } cases[] = {
        {"VELTRANO_GPU=7 " RENDER_TOOL, "--gpu software"},  // the option wins over the environment
        {"VELTRANO_GPU=software " RENDER_TOOL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.choice);
        const std::string arguments = std::string(c.choice) + " --time 45000 --size 320x240 --verbose --out @/s.png";
        ASSERT_EQ(run(c.program, arguments), 0) << read("err");
        EXPECT_NE(read("err").find("veltrano-render: drawing with "), std::string::npos) << read("err");
        EXPECT_NE(read("err").find("(software)"), std::string::npos) << read("err");
        std::ifstream png(dir_ / "s.png", std::ios::binary);
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        EXPECT_EQ((header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]), 320);  // IHDR width
        EXPECT_EQ((header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23]), 240);  // and height
        fs::remove(dir_ / "s.png");
    }
}

// veltrano-capture --check answers as a capture would start or fail, from
// its arguments and its output's place alone: without a display or an X
// server to start (no PATH), drawing nothing and writing nothing -- not even
// the folder of a PNG sequence.
TEST_F(ProgramErrors, CaptureCheckAnswersWithoutDrawingOrWriting) {
    fs::create_directories(dir_ / "held");
    std::ofstream(dir_ / "held" / "frame-000000.png") << "x";
    struct Case { const char* arguments; int status; const char* named; } cases[] = {
        {"--check @/x.mp4", 0, ""},
        {"--check @/x.mkv --segment 2/4 --codec h264 --size 640x480 --from bubbles --to bubbles+2000", 0, ""},
        {"--check @/frames/ --png --size 640x480 --fps 30", 0, ""},
        {"--check @/held --png --overwrite", 0, ""},
        {"--check @/held --png", 1, "already holds 1 file of an earlier run"},
        {"--check @/a-file/frames --png", 1, "is not a folder"},
        {"--check @/missing/x.mp4", 1, "does not exist"},
        {"--check @/x.mp4 --size 13x7", 2, "--size"},
        {"--check @/x.mp4 --bogus-option", 2, "--bogus-option"},
        {"--check @/x.mkv --segment 4/4 --from 0 --to 50", 2, "the section has only 3 frames"},
        {"--check --join @/x.mkv @/part.mkv", 2, "--check applies to a capture or a segment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run("env -u DISPLAY PATH=/nonexistent " CAPTURE_TOOL, c.arguments), c.status);
        const std::string err = read("err");
        if (c.status == 0) EXPECT_EQ(err, "");
        else EXPECT_EQ(err.rfind("veltrano-capture: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.status == 0 ? 0 : 1) << err;
        for (const char* left : {"x.mp4", "x.mkv", "frames"}) EXPECT_FALSE(fs::exists(dir_ / left)) << left;
        EXPECT_TRUE(fs::exists(dir_ / "held" / "frame-000000.png"));
    }
}

// One rule for every program's outputs: one already there -- a file, or an
// earlier run's files in an output folder -- is replaced only with
// --overwrite, and one that cannot be written (a folder that takes no new
// file) is said before any work, naming the argument. Asset builders are
// build steps that replace their files, but they too find at once what
// they cannot write.
TEST_F(ProgramErrors, OutputsThereAlreadyOrUnwritableAreRefusedAtOnceNamingTheOption) {
    for (const char* name : {"old.png", "old.json", "old.mp4", "old.mkv", "old.bwl"})
        std::ofstream(dir_ / name) << "old";
    fs::create_directories(dir_ / "frames");
    std::ofstream(dir_ / "frames/frame-000000.png") << "old";
    fs::create_directories(dir_ / "views");
    std::ofstream(dir_ / "views/blobs.png") << "old";
    const struct {
        const char* program;
        const char* arguments;
        const char* named;
    } cases[] = {
        {RENDER_TOOL, "--time 5 --out @/old.png", "--out: '@/old.png' already exists; give --overwrite to replace it"},
        {RENDER_TOOL, "--loading-screen --out @/old.png", "--out: '@/old.png' already exists"},
        {RENDER_TOOL, "--from 0 --to 10 --step 5 --out-dir @/frames",
         "--out-dir: '@/frames' already holds 1 file of an earlier run (frame-000000.png); give --overwrite"},
        {RENDER_TOOL, "--time 5 --out /proc/x.png", "--out: cannot write '/proc/x.png': "},
        {CAPTURE_TOOL, "@/old.mp4 --from 0 --to 100", "OUT: '@/old.mp4' already exists; give --overwrite"},
        {CAPTURE_TOOL, "@/old.mkv --segment 1/2 --from 0 --to 100", "OUT: '@/old.mkv' already exists"},
        {CAPTURE_TOOL, "--join @/old.mkv @/a-file", "OUT: '@/old.mkv' already exists"},
        {CAPTURE_TOOL, "@/frames --png --from 0 --to 100", "OUT: '@/frames' already holds 1 file"},
        {CAPTURE_TOOL, "/proc/x.mp4 --from 0 --to 100", "OUT: cannot write '/proc/x.mp4': "},
        {SHOW, "--benchmark --report @/old.json", "--report: '@/old.json' already exists; give --overwrite"},
        {SHOW, "--benchmark --plot @/old.png", "--plot: '@/old.png' already exists"},
        {SHOW, "--benchmark --report /proc/x.json", "--report: cannot write '/proc/x.json': "},
        {SHOW, "--benchmark --plot /proc/x.svg", "--plot: cannot write '/proc/x.svg': "},
        {BWL_TOOL, "encode @/a-file @/old.bwl", "OUT: '@/old.bwl' already exists; give --overwrite"},
        {BWL_TOOL, "decode @/a-file /proc/x.png", "OUT: cannot write '/proc/x.png': "},
        {MESHVIEW_TOOL, "SOLDIER0 @/old.png", "OUT: '@/old.png' already exists; give --overwrite"},
        {MESHVIEW_TOOL, "SOLDIER0 /proc/x.png", "OUT: cannot write '/proc/x.png': "},
        {SHADER_VIEWS_TOOL, RUN_DIR " @/views",
         "OUT-DIR: '@/views' already holds 1 file of an earlier run (blobs.png)"},
        {MUSIC_TOOL, "/proc/music.mp3", "OUT.mp3: cannot write '/proc/music.mp3': "},
        {TEXPACK_TOOL, "--output /proc/t.pak", "cannot write '/proc/t.pak': "},
        {NOISEVOLUME_TOOL, "/proc/GFX.DAT", "cannot write '/proc/GFX.DAT': "},
    };
    for (const auto& c : cases) {
        const std::string name = fs::path(c.program).filename().string();
        SCOPED_TRACE(name + " " + c.arguments);
        expectOneFailureLine(name, run(c.program, c.arguments), c.named);
    }
    for (const char* name :
         {"old.png", "old.json", "old.mp4", "old.mkv", "old.bwl", "frames/frame-000000.png", "views/blobs.png"}) {
        std::ifstream in(dir_ / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old") << name;
    }
}

// A frame drawn without a data file it is drawn from -- absent, or there
// but unreadable -- is not the show's: veltrano-render and veltrano-capture
// (a segment too) refuse to draw, in one line naming the files and where
// they were looked for, and write nothing. (The show says so and plays on.)
TEST_F(ProgramErrors, DataFilesAbsentOrUnreadableAreRefusedBeforeAnyFrame) {
    const fs::path runFolder = RUN_DIR;
    const struct {
        const char* folder;
        std::vector<const char*> linked;  // from the run folder
        const char* unreadable;           // a folder in the file's place
    } data[] = {
        {"no-list", {"shaders", "GFX", "music.mp3"}, nullptr},
        {"no-volume", {"shaders.cfg", "shaders", "music.mp3"}, nullptr},
        {"unreadable-volume", {"shaders.cfg", "shaders", "music.mp3"}, "GFX/GFX.DAT"},
        {"unreadable-list", {"shaders", "GFX", "music.mp3"}, "shaders.cfg"},
    };
    for (const auto& d : data) {
        fs::create_directories(dir_ / d.folder);
        for (const char* name : d.linked) fs::create_symlink(runFolder / name, dir_ / d.folder / name);
        if (d.unreadable) fs::create_directories(dir_ / d.folder / d.unreadable);
    }
    fs::create_directories(dir_ / "lone");
    for (const char* program : {RENDER_TOOL, CAPTURE_TOOL})
        fs::copy_file(program, dir_ / "lone" / fs::path(program).filename());
    const std::string lone = "env -u VELTRANO_DATA_DIR XDG_STATE_HOME=@/state @/lone/";
    const struct {
        std::string program;
        const char* arguments;
        const char* named;
    } cases[] = {
        {"VELTRANO_DATA_DIR=@/no-list " RENDER_TOOL, "--time 45000 --out @/written/x.png",
         "data files not found in @/no-list: shaders.cfg; nothing was written"},
        {"VELTRANO_DATA_DIR=@/no-volume " RENDER_TOOL, "--from 45000 --to 45100 --step 50 --out-dir @/written",
         "data files not found in @/no-volume: GFX/GFX.DAT; nothing was written"},
        {"VELTRANO_DATA_DIR=@/unreadable-volume " RENDER_TOOL, "--time 45000 --out @/written/x.png",
         "noise volume GFX/GFX.DAT: cannot be read; nothing was written"},
        {"VELTRANO_DATA_DIR=@/unreadable-list " RENDER_TOOL, "--time 45000 --out @/written/x.png",
         "cannot read the shader list shaders.cfg"},
        {lone + "veltrano-render", "--time 45000 --out @/written/x.png",
         "data files not found (looked in @/lone, @/share/veltrano): shaders.cfg, GFX/GFX.DAT, music.mp3; "
         "nothing was written"},
        {"VELTRANO_DATA_DIR=@/no-volume " CAPTURE_TOOL, "@/written/x.mp4 --size 320x240 --from 45000 --to 45100",
         "data files not found in @/no-volume: GFX/GFX.DAT; nothing was written"},
        {lone + "veltrano-capture", "@/written/x.mkv --segment 1/2 --size 320x240 --from 45000 --to 45100",
         "data files not found (looked in @/lone, @/share/veltrano): shaders.cfg, GFX/GFX.DAT, music.mp3; "
         "nothing was written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments);
        fs::create_directories(dir_ / "written");
        const std::string name =
            c.program.find("capture") != std::string::npos ? "veltrano-capture" : "veltrano-render";
        expectOneFailureLine(name, run(c.program, c.arguments), c.named);
        EXPECT_EQ(namesIn(dir_ / "written"), std::vector<std::string>{});
        fs::remove_all(dir_ / "written");
    }
}

// Every program answers --help and --version alone, on standard output,
// before anything else it would need (a required argument, a display). The
// help speaks the reader's words, none of the option parser's notes.
TEST_F(ProgramErrors, HelpAndVersionGoToStandardOutput) {
    const std::regex parserNotes(R"(\b(TEXT|INT|UINT|FLOAT)\b|Excludes:|Needs:|REQUIRED|:[[{])");
    for (const char* program : {RENDER_TOOL, SHADER_VIEWS_TOOL, SHADERS_TOOL, MESHVIEW_TOOL, MUSIC_TOOL, BWL_TOOL,
                                TEXPACK_TOOL, MODELPACK_TOOL, NOISEVOLUME_TOOL, BITMAPFONT_TOOL, SHOW, CAPTURE_TOOL,
                                ICON_TOOL, CAPTURE_OVERHEAD}) {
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
