// Golden frames: veltrano-render draws the show at the times of frames.txt
// and each frame is compared with its reviewed reference PNG. A pixel may
// differ by a few levels (llvmpipe rounds differently across CPUs and Mesa
// builds); a broken or missing scene element changes far more pixels than
// the small share of outliers allowed. After an intended change to a scene
// or an asset, tests/golden/regenerate.sh rewrites the references.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "png_io.h"

namespace {

constexpr int kChannelTolerance = 24;        // levels of 255 per channel
constexpr double kOutlierShareLimit = 0.005;  // of all pixels

struct GoldenFrame {
    long long time;
    std::string scene;
};

std::vector<GoldenFrame> readFrameList() {
    std::vector<GoldenFrame> frames;
    std::ifstream in(GOLDEN_DIR "/frames.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        GoldenFrame frame;
        if (fields >> frame.time >> frame.scene) frames.push_back(frame);
    }
    return frames;
}

// CTest shows the parameter beside the test name.
void PrintTo(const GoldenFrame& frame, std::ostream* out) { *out << frame.scene << " at " << frame.time << " ms"; }

std::string frameFile(long long time) { return "frame-" + std::to_string(time) + ".png"; }

bool render(long long time, const std::string& path) {
    const std::string command = std::string("\"") + RENDER_TOOL + "\" --time " + std::to_string(time) +
                                " --out \"" + path + "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Comparison {
    long outliers = 0;
    int worst = 0;
    png::Image diff;  // per pixel the largest channel difference, amplified
};

Comparison compare(const png::Image& actual, const png::Image& reference) {
    Comparison result;
    result.diff = {actual.width, actual.height, 3, std::vector<uint8_t>(actual.pixels.size())};
    const size_t pixels = size_t(actual.width) * actual.height;
    for (size_t p = 0; p < pixels; ++p) {
        int largest = 0;
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(actual.pixels[p * 3 + c]) - int(reference.pixels[p * 3 + c])));
        result.worst = std::max(result.worst, largest);
        result.outliers += largest > kChannelTolerance;
        const uint8_t shown = uint8_t(std::min(255, largest * 4));
        for (int c = 0; c < 3; ++c) result.diff.pixels[p * 3 + c] = shown;
    }
    return result;
}

class GoldenFrameTest : public ::testing::TestWithParam<GoldenFrame> {};

TEST_P(GoldenFrameTest, MatchesItsReviewedReference) {
    const GoldenFrame& frame = GetParam();
    const std::string referencePath = std::string(GOLDEN_DIR "/reference/") + frameFile(frame.time);
    std::filesystem::create_directories(OUTPUT_DIR);
    const std::string actualPath = std::string(OUTPUT_DIR "/") + frameFile(frame.time);

    ASSERT_TRUE(render(frame.time, actualPath)) << "veltrano-render failed at " << frame.time << " ms";
    png::Image actual, reference;
    std::string error;
    ASSERT_TRUE(png::read(actualPath, &actual, &error)) << error;
    ASSERT_TRUE(png::read(referencePath, &reference, &error))
        << error << "\nno reference for " << frame.time << " ms: run tests/golden/regenerate.sh";
    ASSERT_EQ(actual.channels, 3);
    ASSERT_EQ(reference.channels, 3);
    ASSERT_EQ(actual.width, reference.width);
    ASSERT_EQ(actual.height, reference.height);

    const Comparison result = compare(actual, reference);
    const double share = double(result.outliers) / (double(actual.width) * actual.height);
    if (share > kOutlierShareLimit) {
        const std::string diffPath = std::string(OUTPUT_DIR "/diff-") + frameFile(frame.time);
        png::write(diffPath, result.diff, &error);
        ADD_FAILURE() << frame.scene << " at " << frame.time << " ms: " << result.outliers
                      << " pixels differ by more than " << kChannelTolerance << " (" << share * 100
                      << " %, largest " << result.worst << ")\nframe: " << actualPath
                      << "\nreference: " << referencePath << "\ndifference: " << diffPath;
    }
}

INSTANTIATE_TEST_SUITE_P(Act, GoldenFrameTest, ::testing::ValuesIn(readFrameList()),
                         [](const ::testing::TestParamInfo<GoldenFrame>& info) {
                             return info.param.scene + "_at_" + std::to_string(info.param.time) + "ms";
                         });

}  // namespace
