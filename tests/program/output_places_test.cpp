// Where outputs go: what is there already is replaced only when asked, what
// cannot be written is found before any work, a frame sequence never mixes
// with an earlier one, a folder is the same with or without its trailing
// slash, and a name must say the format written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/output_places.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class OutputPlaces : public ::testing::Test {
protected:
    const test::ScratchFolder scratch_{"output_places"};
    const fs::path& dir_ = scratch_.path();
};

TEST_F(OutputPlaces, FrameSequencesAreNumberedFromZeroInSixDigits) {
    EXPECT_EQ(cli::frameFileName(0), "frame-000000.png");
    EXPECT_EQ(cli::frameFileName(12179), "frame-012179.png");
}

TEST_F(OutputPlaces, AFolderOfFramesIsMadeWithOrWithoutItsTrailingSlash) {
    for (const char* name : {"a/new/", "b/new", "c//"}) {
        EXPECT_EQ(cli::prepareFrameFolder((dir_ / name).string(), false), "") << name;
        EXPECT_TRUE(fs::is_directory(dir_ / name)) << name;
    }
    std::ofstream(dir_ / "a-file") << "x";
    EXPECT_NE(cli::prepareFrameFolder((dir_ / "a-file/").string(), false).find("is a file"), std::string::npos);
}

// The one rule for a file: one already there is replaced only when asked
// (a device is written into, never replaced), and one that cannot be
// written is found before any work, by a probe that leaves nothing.
TEST_F(OutputPlaces, AFileAlreadyThereIsReplacedOnlyWhenAskedAndOneThatCannotBeWrittenIsFoundAtOnce) {
    std::ofstream(dir_ / "old.png") << "x";
    fs::create_symlink("old.png", dir_ / "link.png");
    const struct {
        std::string path;
        bool overwrite;
        std::string problem;  // "" or a part of it
    } cases[] = {
        {"new.png", false, ""},
        {"old.png", false, "old.png' already exists; give --overwrite to replace it"},
        {"old.png", true, ""},
        {"link.png", false, "link.png' already exists"},
        {"/dev/null", false, ""},
        {"/proc/x.png", true, "cannot write '/proc/x.png': "},
        {"missing/x.png", true, "does not exist"},
        {"", true, "is a folder"},
    };
    for (const auto& c : cases) {
        const std::string path = c.path.rfind('/', 0) == 0 ? c.path : (dir_ / c.path).string();
        const std::string problem = cli::fileOutputProblem(path, c.overwrite);
        if (c.problem.empty()) EXPECT_EQ(problem, "") << path;
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << path << ": " << problem;
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"link.png", "old.png"}));
}

// An earlier sequence, or its companions alone, is refused, then with
// overwrite removed with the temporary file a killed writer of it left;
// other files stay. A folder of other outputs is judged by their names.
TEST_F(OutputPlaces, AnEarlierSequenceIsRefusedUnlessOverwritten) {
    const fs::path folder = dir_ / "frames";
    fs::create_directories(folder);
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string killed = ".frame-000002.png." + std::to_string(gone) + "-0.partial";
    for (const std::string& name : {std::string("frame-000000.png"), std::string("frame-000001.png"),
                                    std::string("soundtrack.wav"), std::string("notes.txt"), killed})
        std::ofstream(folder / name) << "x";
    const std::string refused = cli::prepareFrameFolder(folder.string() + "/", false, {"soundtrack.wav"});
    EXPECT_NE(refused.find("already holds 3 files of an earlier run (frame-000000.png, ...)"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("--overwrite"), std::string::npos) << refused;
    const fs::path sound = dir_ / "sound";
    fs::create_directories(sound);
    std::ofstream(sound / "soundtrack.wav") << "x";
    EXPECT_NE(cli::prepareFrameFolder(sound.string(), false, {"soundtrack.wav"}).find("--overwrite"),
              std::string::npos);
    EXPECT_EQ(cli::prepareFolderFor(folder.string(), false, {"blobs.png", "lava.png"}), "");
    EXPECT_NE(cli::prepareFolderFor(folder.string(), false, {"notes.txt"}).find("--overwrite"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "frame-000001.png"));
    EXPECT_EQ(cli::prepareFrameFolder(folder.string(), true, {"soundtrack.wav"}), "");
    for (const std::string& removed : {std::string("frame-000000.png"), std::string("frame-000001.png"),
                                       std::string("soundtrack.wav"), killed})
        EXPECT_FALSE(fs::exists(folder / removed)) << removed;
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST_F(OutputPlaces, ANameMustSayTheFormatWritten) {
    struct Case { const char* path; bool good; } cases[] = {
        {"x.png", true}, {"d/X.PNG", true}, {"o.jpg", false}, {"x.png.bak", false}, {"png", false}, {"frames/", false},
    };
    for (const Case& c : cases) {
        const std::string problem = cli::extensionProblem("--out", c.path, {".png"});
        EXPECT_EQ(problem.empty(), c.good) << c.path << ": " << problem;
        if (!c.good) EXPECT_EQ(problem, std::string("--out: '") + c.path + "' must end in .png");
    }
}

}  // namespace
