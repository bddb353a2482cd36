/*
 * Opens the test GL context or window and reads pixels back from it, caching each open attempt
 * once per process. Also pins the demo clock to a held time: the clock's callbacks read one
 * file-level value that holdDemoTime sets.
 */
#include "support/gl_test_context.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "frame/frame_state.h"
#include "timeline/gl_window.h"

namespace test {

bool openGlContext() {
    // A function-local static runs this lambda only on the first call. Later calls return the
    // cached result, even after a failure, without trying again.
    static const bool opened = [] {
        std::string error;
        if (glWindow.openHeadless({}, &error) == platform::OffscreenResult::Ok) return true;
        std::fprintf(stderr, "no GL context: %s\n", error.c_str());
        return false;
    }();
    return opened;
}

bool openWindowContext() {
    static const bool opened = [] {
        std::string error;
        if (!platform::ensureDisplay(&error)) {
            std::fprintf(stderr, "no display: %s\n", error.c_str());
            return false;
        }
        // The virtual size is set before the window opens.
        frameState.setVirtualSize();
        platform::WindowRequest hidden;
        hidden.hidden = true;
        hidden.title = "veltrano test";
        return glWindow.open(hidden, false);
    }();
    return opened;
}

void beginRestingFrame() {
    frameTarget::restoreViewport();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glWindow.beginFrame();
}

Rgb readPixel(int x, int y) {
    // GL_BACK stays the default if the query writes nothing. Reading from the current draw buffer
    // reads what the frame just drew.
    GLint buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    glReadBuffer(GLenum(buffer));
    // Alignment 1 lets a 3-byte RGB pixel be read without row padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    unsigned char rgb[3] = {0, 0, 0};
    // GL counts rows from the bottom, so a top-based y of 0 reads row height - 1.
    glReadPixels(x, frameState.height() - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

namespace {
int64_t held = 0;
}

void holdDemoTime(int64_t ms) {
    static const bool installed = [] {
        // All three callbacks read held: the time, a fixed rate of 1000, and the time cut to 32
        // bits.
        demoClock.setSource({[] { return held; }, [] { return int64_t(1000); }, [] { return uint32_t(held); }});
        // held is zeroed before calibrate and start, so the clock starts at 0 and later held
        // values count from there.
        held = 0;
        demoClock.calibrate();
        demoClock.start();
        return true;
    }();
    (void)installed;
    held = ms;
}

}  // namespace test
