// The show's own loop (runShow) ends with status 0 at the end of the show,
// at --stop (or goes back to --start with --loop) and on a close request
// from the window manager. The start-up counts as done and the clock is
// held past the last scene, so no scene draws.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "app/show_options.h"
#include "frame/demo_clock.h"
#include "frame/frame_state.h"
#include "platform/platform.h"
#include "timeline/gl_window.h"

// Last: X11's macros (None, Bool, ...) clash with names above.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

int framesDrawn = 0;
int64_t clockStep = 0;
// Every frame drawn: its DemoTime and the swaps before it.
std::vector<std::pair<int64_t, int64_t>> drawn;

constexpr int kFrameLimit = 1000;

// After each frame the held clock moves on by clockStep. A loop that does
// not end by itself is closed after kFrameLimit frames, so the test fails
// on its counts instead of hanging.
void countFrame(void* = nullptr) {
    ++framesDrawn;
    drawn.push_back({frameState.frameTime, platform::swapCount()});
    heldTime::set(frameState.frameTime + clockStep);
    if (framesDrawn == kFrameLimit) platform::postClose();
}

void startHeldClockAt(int64_t demoTime, int64_t step) {
    std::string error;
    ASSERT_TRUE(platform::ensureDisplay(&error)) << error;
    demoClock.setSource(heldTime::source());
    heldTime::set(0);
    demoClock.calibrate();
    demoClock.start();
    heldTime::set(demoTime);
    clockStep = step;
    framesDrawn = 0;
    drawn.clear();
    glWindow.loaded = 1;
}

TEST(ShowEnd, TheShowEndsWithStatusZeroOnTheFirstFrameAfter203000) {
    startHeldClockAt(202998, 1);
    const ScopedBeforeSwap counting(countFrame, nullptr);
    EXPECT_EQ(runShow(ShowOptions{}), 0);
    EXPECT_EQ(frameState.frameTime, 203001) << "frames at 202998 ... 203001, the last one posts the close";
    EXPECT_EQ(framesDrawn, 4);
}

// The DemoTimes of the frames the window showed: each one after which a
// swap came (the last frame drawn counts as shown).
std::vector<int64_t> shownTimes() {
    std::vector<int64_t> shown;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (i + 1 == drawn.size() || drawn[i + 1].second > drawn[i].second) shown.push_back(drawn[i].first);
    return shown;
}

// A section after the last scene, [200500, 200600) on a 20 ms step: the
// show ends after its last frame, or with --loop goes back to its start
// (through a jump whose lead-in is not shown) until closed.
TEST(ShowEnd, TheShowEndsAtItsStopOrLoopsTheSection) {
    for (const bool loop : {false, true}) {
        startHeldClockAt(200500, 20);
        ShowOptions options;
        options.start = 200500, options.stop = 200600, options.loop = loop;
        const ScopedBeforeSwap counting([](void*) {
            countFrame();
            if (shownTimes().size() == 12) platform::postClose();
        }, nullptr);
        EXPECT_EQ(runShow(options), 0) << "loop " << loop;
        const std::vector<int64_t> once = {200500, 200520, 200540, 200560, 200580};
        std::vector<int64_t> expected = once;
        if (loop) {
            expected.insert(expected.end(), once.begin(), once.end());
            expected.insert(expected.end(), once.begin(), once.begin() + 2);
        }
        EXPECT_EQ(shownTimes(), expected) << "loop " << loop;
    }
}

// What a window manager sends when the user closes the window.
void sendWindowManagerClose() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, info.info.x11.window, False, NoEventMask, &event);
    XFlush(display);
}

void countFrameAndCloseOnTheThird(void*) {
    countFrame();
    if (framesDrawn == 3) sendWindowManagerClose();
}

TEST(ShowEnd, AWindowManagerCloseEndsTheShowWithStatusZero) {
    startHeldClockAt(200500, 0);  // between the last scene and the end: nothing ends the show by itself
    const ScopedBeforeSwap counting(countFrameAndCloseOnTheThird, nullptr);
    EXPECT_EQ(runShow(ShowOptions{}), 0);
    EXPECT_GE(framesDrawn, 3);
    EXPECT_LT(framesDrawn, kFrameLimit) << "the close took too many frames to arrive";
    EXPECT_FALSE(platform::windowOpen());
}

}  // namespace
