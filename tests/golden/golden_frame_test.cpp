// Golden frames: veltrano-render draws the show at the times of frames.txt
// and each frame is compared with its reviewed reference PNG by the measures
// of golden_compare.h. After an intended change to a scene or an asset,
// tests/golden/regenerate.sh stages new frames with comparison sheets and
// copies over the ones named.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "golden_compare.h"
#include "png_io.h"

namespace {

struct GoldenFrame {
    long long time;
    std::string scene;
};

// Each line holds a time and then a scene name. Blank lines and lines starting with '#' are
// skipped, and a line whose first two fields don't parse is dropped without notice. A missing file
// yields an empty list.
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

// Names both the reference and the rendered file: 62500 gives frame-62500.png.
std::string frameFile(long long time) { return "frame-" + std::to_string(time) + ".png"; }

// Runs the render tool through the shell with both paths quoted and its stderr discarded. It
// succeeds only when the child exited normally with status 0, so a crash or a signal counts as
// failure.
bool render(long long time, const std::string& path) {
    const std::string command = std::string("\"") + RENDER_TOOL + "\" --time " + std::to_string(time) +
                                " --overwrite --out \"" + path + "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
    // These asserts end the test on any shape mismatch, so compare below only sees frames of one
    // shape and always fills result.diff.
    ASSERT_EQ(actual.channels, 3);
    ASSERT_EQ(reference.channels, 3);
    ASSERT_EQ(actual.width, reference.width);
    ASSERT_EQ(actual.height, reference.height);

    const golden::Comparison result = golden::compare(actual, reference);
    // The difference image is written only on failure, beside the rendered frame. The result of
    // the write is not checked, and the failure message names the path either way.
    if (!result.matches()) {
        const std::string diffPath = std::string(OUTPUT_DIR "/diff-") + frameFile(frame.time);
        png::write(diffPath, result.diff, &error);
        ADD_FAILURE() << frame.scene << " at " << frame.time << " ms: " << result.summary()
                      << "\nframe: " << actualPath << "\nreference: " << referencePath
                      << "\ndifference: " << diffPath;
    }
}

// Each listed frame becomes one test named scene_at_TIMEms. gtest needs these names unique and
// made of letters, digits and underscores, so every frames.txt line needs a distinct time and
// scene pair and a scene name of those characters.
INSTANTIATE_TEST_SUITE_P(Act, GoldenFrameTest, ::testing::ValuesIn(readFrameList()),
                         [](const ::testing::TestParamInfo<GoldenFrame>& info) {
                             return info.param.scene + "_at_" + std::to_string(info.param.time) + "ms";
                         });

}  // namespace
