// The show played through every cut compared with frames rendered alone.
// A frame drawn on its own is preceded only by the short pre-roll, while in
// the running show the scene before the cut (and everything before it) has
// drawn; state one scene leaves and the next relies on (GL state, the
// random sequence, camera planes) would make the two differ. Seeking in the
// show and capturing a section rely on them agreeing, within the golden
// frames' measures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <map>
#include <cstdio>
#include <set>
#include <vector>

#include "app/main_loop.h"
#include "golden_compare.h"
#include "support/show_renderer.h"
#include "timeline/schedule.h"

namespace {

using test::showRenderer;

constexpr int64_t kStep = 100;          // the running show's frame step here
constexpr int64_t kAfterTheCut = 300;   // past the pre-roll's reach back to the cut

// The rotating mesh and the underwater pool shake the camera through their
// first second by the show's one random sequence, a draw per frame: there
// the picture depends on how many frames came before, at any frame rate, and
// no pre-roll can match it. Those two are compared once the shake is over.
int64_t comparedAfter(int64_t cut) { return cut == 133000 || cut == 143000 ? 1100 : kAfterTheCut; }

struct Frames {
    std::vector<png::Image> frames;
};

void keep(int64_t, const png::Image& frame, void* user) { static_cast<Frames*>(user)->frames.push_back(frame); }

// Every time at which a scene starts or ends, but the show's start.
std::set<int64_t> cuts() {
    std::set<int64_t> times;
    for (const ScheduleEntry& entry : schedule())
        if (entry.scene) times.insert({entry.start, entry.end});
    times.erase(0);
    return times;
}

TEST(ShowContinuity, FramesAfterEveryCutMatchTheSameFramesRenderedAlone) {
    const std::set<int64_t> times = cuts();
    ASSERT_EQ(times.size(), 28u);
    // Alone: each frame after its own pre-roll, last cut first, so what came
    // before it is a later part of the show, never the scene before its cut.
    std::map<int64_t, png::Image> alone;
    for (auto cut = times.rbegin(); cut != times.rend(); ++cut) {
        Frames frame;
        showRenderer().render({*cut + comparedAfter(*cut)}, kStep, keep, &frame);
        ASSERT_EQ(frame.frames.size(), 1u);
        alone[*cut] = frame.frames[0];
    }
    for (int64_t cut : times) {
        std::vector<int64_t> run;
        for (int64_t t = cut - kStep; t <= cut + comparedAfter(cut); t += kStep) run.push_back(t);
        Frames played;
        showRenderer().render(run, kStep, keep, &played);
        ASSERT_EQ(played.frames.size(), run.size());
        const golden::Comparison result = golden::compare(played.frames.back(), alone[cut]);
        EXPECT_TRUE(result.matches()) << "at " << cut + comparedAfter(cut) << " ms, " << comparedAfter(cut)
                                      << " ms after the cut at " << cut << ": " << result.summary();
    }
}

// By hand, too long for every run (--gtest_also_run_disabled_tests): the
// whole show played from 0 at VELTRANO_SHOW_STEP ms (default 500) passing
// through every golden-frame time, each frame there compared with its
// reviewed reference (a frame rendered alone). Prints every difference.
TEST(ShowContinuity, DISABLED_GoldenFramesMatchTheWholeShowPlayedFromTheStart) {
    const char* stepText = std::getenv("VELTRANO_SHOW_STEP");
    const int64_t step = stepText ? std::atoll(stepText) : 500;
    ASSERT_GT(step, 0);
    std::set<int64_t> golden;
    std::ifstream list(GOLDEN_DIR "/frames.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        long long time;
        if (line[0] != '#' && fields >> time) golden.insert(time);
    }
    ASSERT_FALSE(golden.empty());
    std::set<int64_t> times = golden;
    for (int64_t t = 0; t <= *golden.rbegin(); t += step) times.insert(t);

    showRenderer();  // the engine opened once, before the first frame
    for (int64_t t : times) {
        if (!golden.count(t)) {
            drawFrameAt(t);
            continue;
        }
        const png::Image frame = showRenderer().renderFrame(t);
        png::Image reference;
        ASSERT_TRUE(png::read(GOLDEN_DIR "/reference/frame-" + std::to_string(t) + ".png", &reference));
        const golden::Comparison result = golden::compare(frame, reference);
        std::printf("%lld ms: %s\n", static_cast<long long>(t), result.summary().c_str());
        EXPECT_TRUE(result.matches()) << "at " << t << " ms";
    }
}

}  // namespace
