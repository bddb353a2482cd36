// The viewer's keys through the whole key path: presses sent to the show's
// window through the X server, read by the show's own event pump and acted
// on by its loop (runShow), after the show's own start-up. DemoTime is held,
// so only the keys move it; each key's effect is read on the first frame
// shown after it (a jump's lead-in is drawn unseen, and a paused show draws
// one frame per key). (F and Alt+Enter, which need a window manager, are
// driven in show_controls.sh.)
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/show_options.h"
#include "draw2d/frame_target.h"
#include "frame/demo_clock.h"
#include "frame/frame_state.h"
#include "platform/platform.h"
#include "timeline/gl_window.h"

// Last: X11's macros (None, Bool, ...) clash with names above.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// A key pressed, and what the show shows once it has acted.
struct KeyStep {
    const char* name;
    KeySym key;
    int64_t demoTime;
    bool paused;   // picture and music
    bool overlay;  // the information panel in the top-left corner
};

constexpr KeyStep kSteps[] = {
    {"Tab", XK_Tab, 45000, false, true},
    {"Tab again", XK_Tab, 45000, false, false},
    {"Right", XK_Right, 50000, false, false},
    {"Left", XK_Left, 45000, false, false},
    {"Page Down", XK_Next, 50000, false, false},
    {"Page Up", XK_Prior, 40000, false, false},  // at a scene's start: the one before
    {"Home", XK_Home, 0, false, false},
    {"period while running", XK_period, 0, false, false},
    {"Space", XK_space, 0, true, false},
    {"period", XK_period, 16, true, false},  // frames of the 60 fps grid: floor(k * 1000 / 60)
    {"period again", XK_period, 33, true, false},
    {"comma", XK_comma, 16, true, false},
    {"Space again", XK_space, 16, false, false},
};
constexpr size_t kStepCount = sizeof kSteps / sizeof kSteps[0];

constexpr int kCornerWidth = 200, kCornerHeight = 50;

// Sends a press and a release of `key` to the show's window, and waits
// until the X server has delivered them to SDL's connection.
void press(KeySym key) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info)) << SDL_GetError();
    Display* display = info.info.x11.display;
    XKeyEvent event{};
    event.display = display;
    event.window = info.info.x11.window;
    event.root = DefaultRootWindow(display);
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, key);
    ASSERT_NE(event.keycode, 0u) << "no key code for " << XKeysymToString(key);
    for (int type : {KeyPress, KeyRelease}) {
        event.type = type;
        XSendEvent(display, event.window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&event));
    }
    XSync(display, False);
}

// The top-left corner of the finished frame, where the overlay goes.
std::vector<uint8_t> corner() {
    int width = 0, height = 0;
    frameTarget::size(&width, &height);
    const std::vector<uint8_t> frame = frameTarget::readBackBuffer(width, height);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kCornerHeight; ++y) {
        const auto row = frame.begin() + ptrdiff_t(y) * width * 3;
        pixels.insert(pixels.end(), row, row + kCornerWidth * 3);
    }
    return pixels;
}

struct Script {
    size_t next = 0;  // the step whose key goes next
    int64_t framesInAll = 0;
    std::vector<uint8_t> plainCorner;  // without the overlay, at the steps' held time
    bool escapeSent = false;
    int framesAfterEscape = 0;
};
Script script;

void checkStep(const KeyStep& step) {
    EXPECT_EQ(frameState.frameTime, step.demoTime) << "after " << step.name;
    EXPECT_EQ(Mix_PausedMusic() != 0, step.paused) << "the music after " << step.name;
    const std::vector<uint8_t> now = corner();
    if (step.overlay)
        EXPECT_NE(now, script.plainCorner) << "no overlay after " << step.name;
    else if (step.demoTime == kSteps[0].demoTime)
        EXPECT_EQ(now, script.plainCorner) << "the corner after " << step.name;
}

// Every frame shown, before the swap: checks what the last key did and
// presses the next; Escape at the end.
void driveKeys(void*) {
    if (++script.framesInAll == 5000) platform::postClose();  // a loop that ignores Escape fails, not hangs
    script.framesAfterEscape += script.escapeSent;
    if (!glWindow.loaded || !frameTarget::isShown() || script.escapeSent) return;
    if (script.next == 0) script.plainCorner = corner();
    if (script.next > 0) checkStep(kSteps[script.next - 1]);
    if (script.next == kStepCount) {
        script.escapeSent = true;
        press(XK_Escape);
        return;
    }
    press(kSteps[script.next++].key);
}

// Added before the show adds the viewer's own step (which draws the
// overlay), so the first frame moves the key driver in behind it.
void startDriving(void*) {
    glWindow.removeBeforeSwap(startDriving, nullptr);
    glWindow.addBeforeSwap(driveKeys, nullptr);
}

TEST(ViewerKeys, EveryKeyActsThroughTheShowsOwnEventPumpAndLoop) {
    std::string error;
    ASSERT_TRUE(platform::ensureDisplay(&error)) << error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    demoClock.setSource(heldTime::source());
    heldTime::set(0);
    ASSERT_TRUE(glWindow.addBeforeSwap(startDriving, nullptr));
    ShowOptions options;
    options.windowed = true;
    options.windowWidth = 400, options.windowHeight = 300;
    options.start = kSteps[0].demoTime;
    EXPECT_EQ(runShow(options), 0);
    glWindow.removeBeforeSwap(driveKeys, nullptr);
    ASSERT_TRUE(script.escapeSent) << "the show ended after " << script.next << " of " << kStepCount << " keys";
    EXPECT_LE(script.framesAfterEscape, 1) << "Escape did not end the show at once";
}

}  // namespace
