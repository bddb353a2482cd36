// The benchmark's figures and plot, from frame times made up for the test:
// the 60 fps grid of a section, the scene each frame counts with (between
// scenes, the one before), the 1 % low at the nearest rank, the report's
// escaping, and plots that decode at their size, also of a run stopped
// before its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/benchmark_figures.h"
#include "app/benchmark_plot.h"
#include "png_io.h"

namespace {

TEST(BenchmarkFigures, TheGridHoldsTheFramesOfTheSection) {
    const struct {
        int64_t start, stop, first, count;
    } cases[] = {
        {0, 203000, 0, 12180},     // the whole show
        {40000, 50000, 2400, 600},
        {87500, 98000, 5250, 630},
        {45000, 45010, 2700, 1},   // one frame, on the grid at 45000
        {41001, 41017, 2461, 1},   // the first frame at or after the start: 41016
        {41001, 41016, 2461, 0},   // the stop is not in the section
    };
    for (const auto& c : cases) {
        const BenchmarkGrid grid = BenchmarkGrid::section(c.start, c.stop);
        EXPECT_EQ(grid.first, c.first) << c.start << " to " << c.stop;
        EXPECT_EQ(grid.count(), c.count) << c.start << " to " << c.stop;
    }
}

std::vector<FrameSample> framesOf(int64_t from, int count, double ms) {
    std::vector<FrameSample> samples;
    for (int i = 0; i < count; ++i) samples.push_back({from + i * 1000 / 60, ms});
    return samples;
}

TEST(BenchmarkFigures, FramesBetweenScenesCountWithTheSceneBefore) {
    // The soldiers field ends at 20 s, the texture sequence starts at 22 s.
    std::vector<FrameSample> samples = framesOf(19000, 180, 10);
    const std::vector<FrameSample> next = framesOf(22000, 30, 20);
    samples.insert(samples.end(), next.begin(), next.end());
    const std::vector<Figures> scenes = sceneFigures(samples);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].name, "soldiers-field");
    EXPECT_EQ(scenes[0].frames, 180) << "19 s to 22 s";
    EXPECT_EQ(scenes[1].name, "texture-sequence");
    EXPECT_EQ(scenes[1].frames, 30);
    EXPECT_DOUBLE_EQ(scenes[1].fps, 50);
    const Figures total = totalFigures(samples);
    EXPECT_EQ(total.frames, 210);
    EXPECT_DOUBLE_EQ(total.fps, 1000.0 * 210 / (180 * 10 + 30 * 20));
    EXPECT_DOUBLE_EQ(total.worstMs, 20);
}

TEST(BenchmarkFigures, TheOnePercentLowIsTheNinetyNinthPercentileFrameTime) {
    const struct {
        int frames, slow;
        double low1Fps;
    } cases[] = {
        {200, 2, 100},  // 99 % of 200 frames is 198: the two slow ones are above it
        {200, 3, 20},   // the 198th fastest is a slow one (50 ms)
        {50, 1, 20},    // fewer than 100 frames: the slowest
        {1, 0, 100},
    };
    for (const auto& c : cases) {
        std::vector<FrameSample> samples = framesOf(41000, c.frames, 10);
        for (int i = 0; i < c.slow; ++i) samples[size_t(i) * 7].milliseconds = 50;
        const Figures total = totalFigures(samples);
        EXPECT_DOUBLE_EQ(total.low1Fps, c.low1Fps) << c.slow << " slow of " << c.frames;
        EXPECT_DOUBLE_EQ(total.worstMs, c.slow ? 50 : 10) << c.slow << " slow of " << c.frames;
    }
}

BenchmarkRun runOf(std::vector<FrameSample> samples) {
    BenchmarkRun run;
    run.renderer = "llvmpipe \"test\"\\";
    run.window = "640x480";
    run.renderSize = "native";
    run.start = 40000, run.stop = 60000;
    run.gridFrames = 1200;
    run.samples = std::move(samples);
    return run;
}

TEST(BenchmarkFigures, TheReportQuotesTheRendererAndMarksARunStoppedEarly) {
    std::vector<FrameSample> samples = framesOf(40000, 600, 10);
    const std::vector<FrameSample> more = framesOf(50000, 300, 25);
    samples.insert(samples.end(), more.begin(), more.end());
    const std::string json = benchmarkJson(runOf(samples));
    EXPECT_NE(json.find(R"("renderer": "llvmpipe \"test\"\\")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("complete": false)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"({"name": "clouds", "frames": 600, "fps": 100.000)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"({"name": "bump-tunnel", "frames": 300, "fps": 40.000)"), std::string::npos) << json;
    EXPECT_NE(benchmarkTable(runOf(samples)).find("(stopped early)"), std::string::npos);
}

TEST(BenchmarkPlot, PlotsDecodeAtTheirSizeAlsoWithoutFrames) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("benchmark-plot-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (const std::vector<FrameSample>& samples : {framesOf(40000, 1200, 12), std::vector<FrameSample>{}}) {
        const std::string png = (folder / "plot.png").string(), svg = (folder / "plot.SVG").string();
        std::string error;
        ASSERT_TRUE(writeBenchmarkPlot(runOf(samples), png, &error)) << error;
        ASSERT_TRUE(writeBenchmarkPlot(runOf(samples), svg, &error)) << error;
        png::Image image;
        ASSERT_TRUE(png::read(png, &image, &error)) << error;
        EXPECT_EQ(image.width, kPlotWidth);
        EXPECT_EQ(image.height, kPlotHeight);
        std::stringstream text;
        text << std::ifstream(svg).rdbuf();
        EXPECT_NE(text.str().find("width=\"" + std::to_string(kPlotWidth) + "pt\" height=\"" +
                                  std::to_string(kPlotHeight) + "pt\""),
                  std::string::npos)
            << text.str().substr(0, 300);
    }
    std::string error;
    EXPECT_FALSE(writeBenchmarkPlot(runOf({}), (folder / "no-such-folder" / "plot.png").string(), &error));
    EXPECT_NE(error.find("plot.png"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

// Frames that all take as long draw one level line: nothing joins it to
// where a text drawn before it ended.
TEST(BenchmarkPlot, ASteadyFrameTimeIsOneLevelLine) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("benchmark-level-" + std::to_string(getpid()) + ".png")).string();
    std::string error;
    ASSERT_TRUE(writeBenchmarkPlot(runOf(framesOf(40000, 600, 12)), path, &error)) << error;
    png::Image image;
    ASSERT_TRUE(png::read(path, &image, &error)) << error;
    std::filesystem::remove(path);
    std::vector<int> curveRows;  // the rows of the frame-time curve's blue pixels
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.pixels[size_t(y * image.width + x) * size_t(image.channels)];
            if (p[2] > p[0] + 80 && p[2] > p[1] + 60) curveRows.push_back(y);
        }
    ASSERT_GT(curveRows.size(), size_t(image.width / 4)) << "no curve";
    const auto [lowest, highest] = std::minmax_element(curveRows.begin(), curveRows.end());
    EXPECT_LE(*highest - *lowest, 2) << "curve pixels from row " << *lowest << " to row " << *highest;
}

}  // namespace
