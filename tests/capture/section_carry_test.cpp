// A section drawn after its pre-roll is the show's film, bit for bit, where
// that is hardest: its first frame inside one of the two camera-shake
// seconds (the rotating mesh from 133 s, the underwater pool from 143 s),
// where every frame draws the next value of the show's random sequence, and
// its first frame right after one. The longer run plays every frame of the
// grid from before the first shake through the second, as a capture from
// there does; on its way it checks that each frame drew exactly as many
// values as the pre-roll's count says, so the count cannot drift from the
// scenes. Frames are drawn at the capture's smallest size, off-screen.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <map>
#include <vector>

#include "app/show_steps.h"
#include "capture_target.h"
#include "frame/demo_random.h"
#include "support/show_renderer.h"
#include "timeline/gl_window.h"
#include "timeline/random_draws.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr FrameGrid kGrid{10};
constexpr int kSectionFrames = 3;

using Picture = std::vector<uint8_t>;

void readPicture(void* user) {
    Picture& picture = *static_cast<Picture*>(user);
    picture.resize(size_t(kWidth) * kHeight * 4);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
}

// Draws grid frames [first, end) in order, as a capture does, and keeps them.
std::map<int64_t, Picture> play(int64_t first, int64_t end, bool checkDraws) {
    std::map<int64_t, Picture> frames;
    Picture picture;
    const ScopedBeforeSwap read(readPicture, &picture);
    for (int64_t k = first; k < end; ++k) {
        const int64_t T = kGrid.demoTime(k);
        const uint64_t before = demoRandom.position();
        drawFrameAt(T);
        if (checkDraws) EXPECT_EQ(demoRandom.position() - before, uint64_t(randomDrawsAt(T))) << "the frame at " << T << " ms";
        frames[k] = picture;
    }
    return frames;
}

// A section from grid frame k: the pre-roll, then its first frames.
std::map<int64_t, Picture> section(int64_t k) {
    playPreRoll(kGrid.demoTime(k), kGrid);
    return play(k, k + kSectionFrames, false);
}

TEST(SectionCarryTest, SectionsStartingInsideAndRightAfterEachShakeSecondDrawTheLongerRunsFrames) {
    test::showRenderer();
    CaptureTarget target;
    std::string error;
    ASSERT_TRUE(target.create(kWidth, kHeight, &error)) << error;

    const int64_t runFirst = kGrid.firstFrameAtOrAfter(132000);
    playPreRoll(kGrid.demoTime(runFirst), kGrid);
    const std::map<int64_t, Picture> run = play(runFirst, kGrid.firstFrameAtOrAfter(144500), true);

    for (int64_t start : {133500, 134000, 143500, 144000}) {
        const int64_t k = kGrid.firstFrameAtOrAfter(start);
        for (const auto& [frame, picture] : section(k)) {
            const Picture& played = run.at(frame);
            size_t differing = 0;
            for (size_t i = 0; i < picture.size(); ++i) differing += picture[i] != played[i];
            EXPECT_EQ(differing, 0u) << "the section from " << start << " ms at " << kGrid.demoTime(frame)
                                     << " ms: colour values that differ from the longer run's";
        }
    }
}

}  // namespace
