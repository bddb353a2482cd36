// Where outputs go: a frame sequence never mixes with an earlier one, a
// folder is the same with or without its trailing slash, and a name must
// say the format written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// An earlier sequence is refused, then with overwrite removed with its
// companions; other files stay.
TEST_F(OutputPlaces, AnEarlierSequenceIsRefusedUnlessOverwritten) {
    const fs::path folder = dir_ / "frames";
    fs::create_directories(folder);
    for (const char* name : {"frame-000000.png", "frame-000001.png", "soundtrack.wav", "notes.txt"})
        std::ofstream(folder / name) << "x";
    const std::string refused = cli::prepareFrameFolder(folder.string() + "/", false, {"soundtrack.wav"});
    EXPECT_NE(refused.find("already holds 2 frame files"), std::string::npos) << refused;
    EXPECT_NE(refused.find("--overwrite"), std::string::npos) << refused;
    EXPECT_TRUE(fs::exists(folder / "frame-000001.png"));
    EXPECT_EQ(cli::prepareFrameFolder(folder.string(), true, {"soundtrack.wav"}), "");
    for (const char* gone : {"frame-000000.png", "frame-000001.png", "soundtrack.wav"})
        EXPECT_FALSE(fs::exists(folder / gone)) << gone;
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
