// GlWindow: the show's window and the bracket around every frame. It opens
// the window and GL context through the platform layer, keeps the main
// loop's flags, and brackets every frame: beginFrame clears, pushes the
// frame's matrix, reads DemoTime into frameState.frameTime and empties the
// translucent-triangle queue; endFrame draws that queue farthest first,
// runs the before-swap step, swaps (only while the window is the frame's
// target) and updates the frame-rate title once a second.
//
// The virtual 800 x 600 screen and the frame's DemoTime live in
// frame/frame_state.h, the letterboxed viewport in draw2d/frame_target.h,
// the triangle queue in meshes/triangle_queue.h, so the rooms below read
// them without looking up here. Depends on platform/, the clock, the frame
// state, the frame target, the triangle queue and the texture bank.
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

class GlWindow {
public:
    int running = 1;
    int contextReady = 0;
    int loaded = 0;

    // Opens the window and context and initialises GL. On failure prints
    // the reason on stderr (and, when asked, in an "Error" message box).
    bool open(const platform::WindowRequest& request, bool errorBox);
    bool initGl(int width, int height);
    void resize(int width, int height);
    void destroy();

    void beginFrame();
    void endFrame();
    // While the show is paused DemoTime stands still; the title's frame
    // rate then runs on the time that really passes.
    void advanceTitleClock(int64_t milliseconds) { fpsAccumulator_ += milliseconds; }

    // Called after the frame is finished and before the swap: the offline
    // renderer reads the back buffer here. The window swaps only while it is
    // the frame's target; a capture's off-screen frames are never shown.
    void (*beforeSwap)() = nullptr;

private:
    void updateTitle();

    int64_t previousTime_ = 0;
    int64_t fpsAccumulator_ = 0;
    int64_t frameCount_ = 0;
};

extern GlWindow glWindow;
