// The whole show played from its first frame, in order and without a
// pre-roll, against the same frames drawn alone. A frame drawn on its own is
// preceded only by the short pre-roll, while in the running show everything
// before it has drawn; state one scene leaves and the next relies on (GL
// state, camera planes, the random sequence) would make the two differ.
// Seeking in the show, rendering one frame and capturing a section rely on
// them agreeing. Checked three ways:
//  - each golden frame of the played show against its reviewed reference (a
//    frame veltrano-render drew alone), by the golden frames' measures;
//  - at every cut, the state the show carries (a table, read back from GL,
//    the camera and the random sequence) after the pre-roll against the
//    played show's;
//  - at every cut, the frame after the pre-roll against the played one.
// And a jump: each golden frame drawn right after a frame of another scene,
// half the show away, against its reference, so state that scene leaves
// (the depth test, fog, texture matrices ...) cannot reach the frame.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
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

TEST(ShowFromTheStart, GoldenFramesCarriedStateAndCutsMatchTheFramesDrawnAlone) {
    const std::set<int64_t> golden = goldenTimes();
    const std::set<int64_t> cutTimes = cuts();
    ASSERT_FALSE(golden.empty());
    ASSERT_EQ(cutTimes.size(), 28u);
    std::set<int64_t> times = golden;
    times.insert(cutTimes.begin(), cutTimes.end());
    for (int64_t t = 0; t <= *cutTimes.rbegin(); t += kStep) times.insert(t);

    OfflineRenderer& renderer = showRenderer();
    std::map<int64_t, CarriedState> playedState;
    std::map<int64_t, png::Image> playedFrame;
    for (int64_t t : times) {
        if (cutTimes.count(t)) playedState[t] = readCarriedState();
        if (!golden.count(t) && !cutTimes.count(t)) {
            drawFrameAt(t);
            continue;
        }
        const png::Image frame = renderer.renderFrame(t);
        if (cutTimes.count(t)) playedFrame[t] = frame;
        if (!golden.count(t)) continue;
        png::Image reference;
        ASSERT_TRUE(png::read(GOLDEN_DIR "/reference/frame-" + std::to_string(t) + ".png", &reference));
        const golden::Comparison result = golden::compare(frame, reference);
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
        const golden::Comparison result = golden::compare(renderer.renderFrame(*cut), playedFrame[*cut]);
        EXPECT_TRUE(result.matches()) << "the frame at the cut at " << *cut << " ms after the pre-roll: " << result.summary();
    }
}

TEST(ShowFromTheStart, AGoldenFrameAfterAJumpFromAnotherSceneIsItsReference) {
    const std::set<int64_t> times = goldenTimes();
    const std::vector<int64_t> golden(times.begin(), times.end());
    ASSERT_FALSE(golden.empty());
    OfflineRenderer& renderer = showRenderer();
    for (size_t i = 0; i < golden.size(); ++i) {
        const int64_t from = golden[(i + golden.size() / 2) % golden.size()], to = golden[i];
        drawFrameAt(from);
        playPreRoll(to);
        png::Image reference;
        ASSERT_TRUE(png::read(GOLDEN_DIR "/reference/frame-" + std::to_string(to) + ".png", &reference));
        const golden::Comparison result = golden::compare(renderer.renderFrame(to), reference);
        EXPECT_TRUE(result.matches()) << "the golden frame at " << to << " ms after a jump from " << from
                                      << " ms: " << result.summary();
    }
}

}  // namespace
