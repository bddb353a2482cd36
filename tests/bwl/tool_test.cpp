// The bwl command-line tool: encode, decode to PNG and to the texture bank's
// raw bytes, info, and exit code 1 with a message for bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bwl/bwl_decoder.h"
#include "png_io.h"
#include "test_picture.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BwlTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes in separate folders; TearDown removes the
        // folder and everything the tool wrote there.
        dir_ = fs::temp_directory_path() / ("bwl_tool_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // The tool's output goes into this test's own folder: tests run in parallel.
    int runTool(const std::string& arguments) const {
        // BWL_TOOL is a macro holding the tool's path. Both stdout and stderr go to tool.out,
        // which each run overwrites, so toolOutput sees only the last command's messages.
        const std::string command = std::string(BWL_TOOL) + " " + arguments + " > " + path("tool.out") + " 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status; a tool ended by a signal gives -1, which matches no
        // expected exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string toolOutput() const {
        std::ifstream in(path("tool.out"));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// A 100 x 60 RGBA picture goes from PNG to BWL and back to PNG. The raw decode must then match,
// byte for byte, what the library gives with BGR output at depth 0, which is 100 * 60 * 4 bytes.
TEST_F(BwlTool, EncodesDecodesAndDescribes) {
    const png::Image source{100, 60, 4, bwl_tools::makeTestPicture(100, 60, 4)};
    ASSERT_TRUE(png::write(path("in.png"), source));
    ASSERT_EQ(runTool("encode " + path("in.png") + " " + path("out.bwl")), 0) << toolOutput();

    ASSERT_EQ(runTool("decode " + path("out.bwl") + " " + path("back.png")), 0) << toolOutput();
    png::Image back;
    ASSERT_TRUE(png::read(path("back.png"), &back));
    EXPECT_EQ(back.width, 100);
    EXPECT_EQ(back.height, 60);
    EXPECT_EQ(back.channels, 4);

    ASSERT_EQ(runTool("decode --raw " + path("out.bwl") + " " + path("out.raw")), 0) << toolOutput();
    const std::vector<uint8_t> stream = readBytes(path("out.bwl"));
    bwl::BwlDecoder bank;
    bank.setBgrOutput(true);
    bank.setOutputBitDepth(0);
    std::vector<uint8_t> expected(100 * 60 * 4);
    ASSERT_TRUE(bank.decode(stream.data(), stream.size(), expected.data(), expected.size()).ok());
    EXPECT_EQ(readBytes(path("out.raw")), expected);

    // info writes to the captured output, which must name the size, the alpha channel and the band
    // side.
    ASSERT_EQ(runTool("info " + path("out.bwl")), 0);
    const std::string info = toolOutput();
    EXPECT_NE(info.find("100 x 60"), std::string::npos) << info;
    EXPECT_NE(info.find("channel 3 (alpha)"), std::string::npos) << info;
    EXPECT_NE(info.find("band side"), std::string::npos) << info;
}

TEST_F(BwlTool, BadInputExitsWithOne) {
    const png::Image source{16, 16, 3, bwl_tools::makeTestPicture(16, 16, 3)};
    ASSERT_TRUE(png::write(path("in.png"), source));
    ASSERT_EQ(runTool("encode " + path("in.png") + " " + path("out.bwl")), 0);
    std::vector<uint8_t> stream = readBytes(path("out.bwl"));
    // Keeps the first half of a valid stream to make a truncated file.
    stream.resize(stream.size() / 2);
    std::ofstream(path("cut.bwl"), std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), stream.size());

    EXPECT_EQ(runTool("decode " + path("cut.bwl") + " " + path("x.png")), 1);
    EXPECT_NE(toolOutput().find("bwl: "), std::string::npos);
    EXPECT_EQ(runTool("decode " + path("in.png") + " " + path("x.png")), 1);  // not a BWL stream
    EXPECT_EQ(runTool("encode " + path("missing.png") + " " + path("x.bwl")), 1);
    EXPECT_EQ(runTool("info " + path("cut.bwl")), 1);
    // None of the failing decodes may leave its output file behind.
    EXPECT_FALSE(fs::exists(path("x.png")));
}

// A wrong command line is a usage error (2) naming the argument; a quality
// outside 0.01 ... 100 (or not a number at all) is refused before any work.
TEST_F(BwlTool, BadCommandLinesExitWithTwo) {
    // The input and output pair, each with a leading space, appended to commands that are
    // otherwise well formed.
    const std::string files = " " + path("in.png") + " " + path("q.bwl");
    // Covers an unknown command, no command, an extra argument, and qualities that are NaN,
    // infinite, too large, zero or negative. It also covers missing file arguments and output
    // names whose extension does not fit the command.
    const std::string cases[] = {"frobnicate", "", "encode" + files + " extra", "encode --quality nan" + files,
                                 "encode --quality inf" + files, "encode --quality 1e30" + files,
                                 "encode --quality 0" + files, "encode --quality -1" + files, "decode --raw", "info",
                                 "encode" + files + ".png", "decode " + path("q.bwl") + " " + path("o.jpg")};
    for (const std::string& arguments : cases) {
        EXPECT_EQ(runTool(arguments), 2) << arguments;
        EXPECT_NE(toolOutput().find("bwl: "), std::string::npos) << arguments;
    }
    // A refused command line creates none of the output files it names.
    EXPECT_FALSE(fs::exists(path("q.bwl")));
    EXPECT_FALSE(fs::exists(path("q.bwl.png")));
    EXPECT_FALSE(fs::exists(path("o.jpg")));
}

}  // namespace
