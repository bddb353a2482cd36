// The whole show played from its first frame, in order and without a
// pre-roll, against the same frames drawn alone. A frame drawn on its own is
// preceded only by the short pre-roll, while in the running show everything
// before it has drawn; state one scene leaves and the next relies on (GL
// state, camera planes, the random sequence) would make the two differ, and
// so would anything the GL driver keeps from draw to draw. Seeking in the
// show, rendering one frame and capturing a section rely on them agreeing.
// Checked four ways, bit for bit wherever both frames are drawn here:
//  - each golden frame of the played show against its reviewed reference (a
//    frame veltrano-render drew alone, perhaps on another machine), by the
//    golden frames' measures;
//  - at every cut, the state the show carries (a table, read back from GL,
//    the camera and the random sequence) after the pre-roll against the
//    played show's, and the frame after the pre-roll against the played one;
//  - frames drawn in a scrambled order, each after a frame half the show
//    away (so state that scene leaves, the depth test, fog, texture
//    matrices, cannot reach it), against the played show's;
//  - some of them drawn by veltrano-render in a process of their own,
//    against the played show's.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/show_steps.h"
#include "frame/demo_random.h"
#include "golden_compare.h"
#include "math/camera.h"
#include "support/scratch_folder.h"
#include "support/show_renderer.h"
#include "timeline/schedule.h"

namespace {

using test::showRenderer;

constexpr int64_t kStep = 500;  // the played show's frame step
// The grid of the played show's steps, on which the pre-roll puts the
// random sequence where the played show has it. (The frames it draws off
// the grid, golden frames and cuts, lie outside the shake seconds, where
// no frame draws from the sequence.)
constexpr FrameGrid kPlayedGrid{1000 / kStep};

// State a frame leaves for the next that no frame sets back, so the
// pre-roll has to set it as the show would have left it.
struct CarriedValue {
    const char* name;
    double (*read)();
};

const CarriedValue kCarried[] = {
    {"depth function",
     [] {
         GLint function = 0;
         glGetIntegerv(GL_DEPTH_FUNC, &function);
         return double(function);
     }},
    {"far plane", [] { return double(camera.farPlane()); }},
    {"random sequence's position", [] { return double(demoRandom.position()); }},
};

using CarriedState = std::vector<double>;

CarriedState readCarriedState() {
    CarriedState values;
    for (const CarriedValue& value : kCarried) values.push_back(value.read());
    return values;
}

std::set<int64_t> goldenTimes() {
    std::set<int64_t> times;
    std::ifstream list(GOLDEN_DIR "/frames.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        long long time;
        if (!line.empty() && line[0] != '#' && fields >> time) times.insert(time);
    }
    return times;
}

// Every time at which a scene starts or ends, but the show's start.
std::set<int64_t> cuts() {
    std::set<int64_t> times;
    for (const ScheduleEntry& entry : schedule())
        if (entry.scene) times.insert({entry.start, entry.end});
    times.erase(0);
    return times;
}

// Frames of the ribbon glow, where immediate-mode draws once came out a
// level apart with the driver's history, the show's first frame, and frames
// of the scenes on either side of the golden ones.
const int64_t kScrambled[] = {180000, 20000, 136333, 126000, 0, 129500};

// Bit for bit; says how many colour values differ and by how much at most.
void expectSamePicture(const png::Image& actual, const png::Image& expected, const std::string& what) {
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size()) << what;
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        const int difference = std::abs(int(actual.pixels[i]) - int(expected.pixels[i]));
        differing += difference != 0;
        largest = std::max(largest, difference);
    }
    EXPECT_EQ(differing, 0u) << what << ": colour values that differ from the played show's (by up to " << largest
                             << " levels)";
}

// The order: each golden frame after one half the show away, then the
// scrambled times.
std::vector<int64_t> scrambledOrder(const std::set<int64_t>& golden) {
    const std::vector<int64_t> times(golden.begin(), golden.end());
    std::vector<int64_t> order;
    for (size_t i = 0; i < times.size(); ++i) order.insert(order.end(), {times[(i + times.size() / 2) % times.size()], times[i]});
    order.insert(order.end(), std::begin(kScrambled), std::end(kScrambled));
    return order;
}

png::Image renderedInAProcessOfItsOwn(int64_t time, const std::filesystem::path& folder) {
    const std::string path = (folder / ("frame-" + std::to_string(time) + ".png")).string();
    const std::string command =
        std::string("\"") + RENDER_TOOL + "\" --time " + std::to_string(time) + " --out \"" + path + "\" 2>/dev/null";
    png::Image frame;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(png::read(path, &frame)) << path;
    return frame;
}

TEST(ShowFromTheStart, FramesDrawnAloneInAnyOrderOrProcessAreThePlayedShowsAndGoldenFramesTheirReferences) {
    const std::set<int64_t> golden = goldenTimes();
    const std::set<int64_t> cutTimes = cuts();
    ASSERT_FALSE(golden.empty());
    ASSERT_EQ(cutTimes.size(), 28u);
    std::set<int64_t> kept = golden;
    kept.insert(cutTimes.begin(), cutTimes.end());
    kept.insert(std::begin(kScrambled), std::end(kScrambled));
    std::set<int64_t> times = kept;
    for (int64_t t = 0; t <= *cutTimes.rbegin(); t += kStep) times.insert(t);

    OfflineRenderer& renderer = showRenderer();
    std::map<int64_t, CarriedState> playedState;
    std::map<int64_t, png::Image> playedFrame;
    for (int64_t t : times) {
        if (cutTimes.count(t)) playedState[t] = readCarriedState();
        if (!kept.count(t)) {
            drawFrameAt(t);
            continue;
        }
        playedFrame[t] = renderer.renderFrame(t);
        if (!golden.count(t)) continue;
        png::Image reference;
        ASSERT_TRUE(png::read(GOLDEN_DIR "/reference/frame-" + std::to_string(t) + ".png", &reference));
        const golden::Comparison result = golden::compare(playedFrame[t], reference);
        EXPECT_TRUE(result.matches()) << "the golden frame at " << t << " ms in the played show: " << result.summary();
    }

    // Last cut first, so what the pre-roll starts from is a later part of
    // the show, never the scene before its cut.
    for (auto cut = cutTimes.rbegin(); cut != cutTimes.rend(); ++cut) {
        playPreRoll(*cut, kPlayedGrid);
        const CarriedState state = readCarriedState();
        for (size_t i = 0; i < state.size(); ++i)
            EXPECT_EQ(state[i], playedState[*cut][i]) << "the " << kCarried[i].name << " the pre-roll leaves at the cut at "
                                                      << *cut << " ms";
        expectSamePicture(renderer.renderFrame(*cut), playedFrame[*cut],
                          "the frame at the cut at " + std::to_string(*cut) + " ms after the pre-roll");
    }

    for (int64_t t : scrambledOrder(golden)) {
        playPreRoll(t, kPlayedGrid);
        expectSamePicture(renderer.renderFrame(t), playedFrame[t], "the frame at " + std::to_string(t) + " ms drawn out of order");
    }

    const test::ScratchFolder folder("continuity");
    for (int64_t t : kScrambled)
        expectSamePicture(renderedInAProcessOfItsOwn(t, folder.path()), playedFrame[t],
                          "the frame at " + std::to_string(t) + " ms drawn by veltrano-render alone");
}

}  // namespace
