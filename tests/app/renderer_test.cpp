// veltrano-render run as its users run it, from the run folder.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "png_io.h"

namespace {

int run(const std::string& arguments) {
    const int status = std::system(("./veltrano-render " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every pixel's channels lie between lo and hi.
void expectUniform(const png::Image& image, int lo, int hi) {
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    int outside = 0;
    for (uint8_t v : image.pixels) outside += (v < lo || v > hi);
    EXPECT_EQ(outside, 0);
}

// No overlay covers these frames, so a scene drawn where none runs would show.
TEST(RendererTest, FramesWhereNothingDrawsAreBlack) {
    const std::string dir = ::testing::TempDir();
    struct Case { int time; int lo, hi; } cases[] = {
        {0, 0, 0},       // the clock's start: no window is open yet
        {200500, 0, 0},  // after the END card, before the show closes
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/frame" + std::to_string(c.time) + ".png";
        ASSERT_EQ(run("--time " + std::to_string(c.time) + " --overwrite --out " + path), 0);
        png::Image image;
        ASSERT_TRUE(png::read(path, &image));
        expectUniform(image, c.lo, c.hi);
    }
}

// Range files are numbered in order from 0: 164900, 165000, 165100 ms; the
// range stops before --to.
TEST(RendererTest, RangeWritesOneNumberedFilePerStepAndIsDeterministic) {
    // A folder of its own: an earlier sequence there would be refused.
    const std::string dir = ::testing::TempDir() + "/render-range-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run("--from 164900 --to 165200 --step 100 --out-dir " + dir), 0);
    png::Image a, b;
    ASSERT_TRUE(png::read(dir + "/frame-000001.png", &a));
    ASSERT_TRUE(png::read(dir + "/frame-000002.png", &b));
    EXPECT_FALSE(std::filesystem::exists(dir + "/frame-000003.png"));
    expectUniform(a, 255, 255);  // the first white flash at full strength over the cut
    ASSERT_EQ(run("--time 165100 --out " + dir + "/again.png"), 0);
    png::Image again;
    ASSERT_TRUE(png::read(dir + "/again.png", &again));
    EXPECT_EQ(b.pixels, again.pixels);
    std::filesystem::remove_all(dir);
}

// SIGINT or SIGTERM mid-range: the frame in hand is finished, every file
// written is a whole PNG, numbered without a gap, and none is left half.
TEST(RendererTest, ASignalStopsARangeAfterTheFrameInHand) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string dir = ::testing::TempDir() + "/render-stop-" + std::to_string(getpid());
        std::filesystem::remove_all(dir);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            freopen("/dev/null", "w", stderr);
            execl("./veltrano-render", "veltrano-render", "--from", "40000", "--to", "50000", "--step", "40",
                  "--out-dir", dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline && !std::filesystem::exists(dir + "/frame-000002.png"))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            ++files;
            EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
        }
        EXPECT_GE(files, 3u);
        EXPECT_LT(files, 250u) << "it stopped early";
        for (size_t k = 0; k < files; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06zu.png", k);
            png::Image frame;
            EXPECT_TRUE(png::read(dir + name, &frame)) << name;
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(RendererTest, BadArgumentsGetUsageAndStatus2) {
    for (const char* arguments : {"", "--time", "--time -5 --out x.png", "--time 10", "--from 5 --to 1 --step 1 --out-dir d",
                                  "--time 10 --out x.png --step 3", "--frobnicate 1"})
        EXPECT_EQ(run(arguments), 2) << arguments;
}

}  // namespace
