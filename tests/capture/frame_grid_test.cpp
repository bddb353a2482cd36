// The capture's frame grid at a frame rate whose frames fall on whole
// milliseconds (25) and at ones whose frames do not (24, 30, 60): the
// DemoTime of each frame, the first frame of a section, the sound sample a
// frame starts at, and no drift across the whole show.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture_options.h"
#include "capture_session.h"
#include "frame_times.h"

namespace {

TEST(FrameGridTest, FramesStandAtWholeMillisecondsRoundedDown) {
    struct Case {
        int fps;
        std::vector<int64_t> firstDemoTimes;  // frames 0, 1, 2, 3
        int64_t samplesAt44100OfFrame1;       // 44100 / fps, to the nearest (halves up)
    } cases[] = {
        {24, {0, 41, 83, 125}, 1838},
        {25, {0, 40, 80, 120}, 1764},
        {30, {0, 33, 66, 100}, 1470},
        {60, {0, 16, 33, 50}, 735},
    };
    for (const Case& c : cases) {
        const FrameGrid grid{c.fps};
        for (size_t k = 0; k < c.firstDemoTimes.size(); ++k)
            EXPECT_EQ(grid.demoTime(int64_t(k)), c.firstDemoTimes[k]) << c.fps << " fps, frame " << k;
        EXPECT_EQ(grid.sampleAt(1, 44100), c.samplesAt44100OfFrame1) << c.fps << " fps";
        for (int64_t second = 0; second <= 203; ++second) {
            ASSERT_EQ(grid.demoTime(second * c.fps), second * 1000) << c.fps << " fps drifts by " << second << " s";
            ASSERT_EQ(grid.sampleAt(second * c.fps, 48000), second * 48000) << c.fps << " fps";
        }
    }
}

TEST(FrameGridTest, ASectionStartsAtTheFirstFrameAtOrAfterItsStart) {
    for (int fps : {24, 25, 30, 60}) {
        const FrameGrid grid{fps};
        for (int64_t ms = 0; ms <= 203000; ++ms) {
            const int64_t k = grid.firstFrameAtOrAfter(ms);
            ASSERT_GE(grid.demoTime(k), ms) << fps << " fps";
            if (k > 0) ASSERT_LT(grid.demoTime(k - 1), ms) << fps << " fps: frame " << k - 1 << " is already at " << ms;
        }
    }
    struct Case {
        int fps;
        int64_t from, to, first, count;
    } sections[] = {
        {24, 62510, 62542, 1501, 1},  // 62541 ms
        {24, 0, 1000, 0, 24},
        {30, 62510, 62600, 1876, 2},  // 62533 and 62566 ms
        {25, 49920, 50100, 1248, 5},
        {60, 164800, 165300, 9888, 30},
    };
    for (const Case& c : sections) {
        CaptureOptions options;
        options.fps = c.fps, options.from = c.from, options.to = c.to;
        const SectionFrames frames = sectionFrames(options);
        EXPECT_EQ(frames.first, c.first) << c.fps << " fps from " << c.from;
        EXPECT_EQ(frames.count(), c.count) << c.fps << " fps from " << c.from << " to " << c.to;
    }
}

}  // namespace
