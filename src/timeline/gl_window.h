// GlWindow: the show's window and the bracket around every frame. It opens
// the window and GL context through the platform layer, keeps the main
// loop's flags, and brackets every frame: beginFrame clears, pushes the
// frame's matrix, reads DemoTime into frameState.frameTime and empties the
// translucent-triangle queue; endFrame draws that queue farthest first,
// shows an off-screen target in the window when it is one to be shown,
// runs the before-swap steps, swaps (only while the frame's target is shown:
// not a capture's, not a hidden frame) and updates the frame-rate title,
// which counts shown frames, once a second.
//
// Before-swap steps are how the programs and tests around the show see a
// finished frame: each is a function with a user pointer of its owner's
// (the offline renderer reads the back buffer, the viewer draws its
// overlay, the capture hands the frame over, a test looks at it). Owners
// add and remove their own, or hold a ScopedBeforeSwap; steps run in the
// order they were added, so one that draws into the frame goes before one
// that reads it.
//
// The virtual 800 x 600 screen and the frame's DemoTime live in
// frame/frame_state.h, the letterboxed viewport in draw2d/frame_target.h,
// the triangle queue in meshes/triangle_queue.h, so the rooms below read
// them without looking up here. Depends on platform/ (a window's context
// or an off-screen one), the clock, the frame state, the frame target and
// framebuffers, the triangle queue and the texture bank.
#pragma once
#include <cstdint>
#include <string>

#include "cli/gpu_choice.h"
#include "draw2d/frame_buffer.h"
#include "platform/offscreen_context.h"
#include "platform/platform.h"

// A step run after each frame is drawn and before it is swapped, given the
// pointer it was added with.
using BeforeSwapStep = void (*)(void* user);

class GlWindow {
public:
    static constexpr int kBeforeSwapCapacity = 8;

    int running = 1;
    int contextReady = 0;
    int loaded = 0;

    // Opens the window and context and initialises GL. On failure prints
    // the reason on stderr (and, when asked, in an "Error" message box).
    bool open(const platform::WindowRequest& request, bool errorBox);
    // The tools' and tests' open, with no window system: an off-screen
    // context on the chosen device and, standing in for the window, a
    // framebuffer of width x height (0 x 0: the virtual 800 x 600), which
    // the frame's target then means by "the window". On failure the
    // reason, a line naming the devices or everything tried.
    platform::OffscreenResult openHeadless(const cli::GpuChoice& gpu, std::string* error, int width = 0,
                                           int height = 0);
    bool initGl(int width, int height);
    void resize(int width, int height);
    void destroy();

    void beginFrame();
    void endFrame();
    // While the show is paused DemoTime stands still; the title's frame
    // rate then runs on the time that really passes.
    void advanceTitleClock(int64_t milliseconds) { fpsAccumulator_ += milliseconds; }

    // Adds `step`, called as step(user) after every later frame is drawn
    // and before its swap, after the steps added before it. False (and
    // nothing added) once kBeforeSwapCapacity steps are in.
    bool addBeforeSwap(BeforeSwapStep step, void* user);
    // Removes the step last added with this function and pointer; nothing
    // happens when there is none.
    void removeBeforeSwap(BeforeSwapStep step, void* user);

private:
    struct BeforeSwap {
        BeforeSwapStep step;
        void* user;
    };

    void runBeforeSwap();
    void updateTitle();

    WindowLikeFramebuffer standIn_;  // the off-screen context's "window"
    BeforeSwap beforeSwap_[kBeforeSwapCapacity] = {};
    int beforeSwapCount_ = 0;
    int64_t previousTime_ = 0;
    int64_t fpsAccumulator_ = 0;
    int64_t frameCount_ = 0;
};

extern GlWindow glWindow;

// A before-swap step for as long as this object lives: added when it is
// made, removed when it goes (a test's scope, an owner's lifetime).
class ScopedBeforeSwap {
public:
    ScopedBeforeSwap(BeforeSwapStep step, void* user)
        : step_(step), user_(user), added_(glWindow.addBeforeSwap(step, user)) {}
    ~ScopedBeforeSwap() {
        if (added_) glWindow.removeBeforeSwap(step_, user_);
    }
    ScopedBeforeSwap(const ScopedBeforeSwap&) = delete;
    ScopedBeforeSwap& operator=(const ScopedBeforeSwap&) = delete;

    bool added() const { return added_; }

private:
    BeforeSwapStep step_;
    void* user_;
    bool added_;
};
