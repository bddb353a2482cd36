// GlWindow: the one object that owns the screen. It opens the window and GL
// context through the platform layer, keeps the main loop's flags, brackets
// every frame (clear, swap, frame-rate title), carries the frame's DemoTime
// and the flags texture binding shares with mesh drawing (kept in
// assets/binding_state.h, below the window), and draws the
// frame's queued translucent triangles farthest first.
//
// The show always draws an 800 x 600 virtual screen; restoreViewport() maps
// it onto the real drawable (letterboxed, centred), so the picture is whole
// whatever size the window system gave. Depends on platform/, the clock, the
// camera and the texture bank.
#pragma once
#include <cstdint>
#include <string>

#include "assets/binding_state.h"
#include "platform/platform.h"

struct SortedTriangle {
    float a[5], b[5], c[5];  // x, y, z, u, v in eye coordinates
    float distance;
};

class GlWindow {
public:
    static constexpr int kTriangleCapacity = 10000;

    int64_t& frameTime = bindingState.frameTime;
    int running = 1;
    int contextReady = 0;
    int loaded = 0;

    void setVirtualSize() { width_ = 800, height_ = 600; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Opens the window and context and initialises GL. On failure prints
    // the reason on stderr (and, when asked, in an "Error" message box).
    bool open(const platform::WindowRequest& request, bool errorBox);
    bool initGl(int width, int height);
    void resize(int width, int height);
    void restoreViewport() const;
    void destroy();

    void setupGlState();
    void beginFrame();
    void endFrame();
    // While the show is paused DemoTime stands still; the title's frame
    // rate then runs on the time that really passes.
    void advanceTitleClock(int64_t milliseconds) { fpsAccumulator_ += milliseconds; }

    // Returns false (and drops the triangle) once the frame's queue is full.
    bool queueTriangle(float ax, float ay, float az, float au, float av,
                       float bx, float by, float bz, float bu, float bv,
                       float cx, float cy, float cz, float cu, float cv, int textureIndex);
    int triangleCount() const { return triangleCount_; }

    int multitexture() const { return bindingState.multitexture; }
    void setMultitexture(int value) { bindingState.multitexture = value; }
    int blending() const { return bindingState.blending; }
    void setBlending(int value) { bindingState.blending = value; }

    // Called after the frame is finished and before the swap: the offline
    // renderer reads the back buffer here. The window swaps only while it is
    // the frame's target; a capture's off-screen frames are never shown.
    void (*beforeSwap)() = nullptr;

private:
    void drawSortedTriangles();
    void updateTitle();

    int64_t previousTime_ = 0;
    int64_t fpsAccumulator_ = 0;
    int64_t frameCount_ = 0;
    int width_ = 800;
    int height_ = 600;
    int triangleCount_ = 0;
    int triangleTextures_[kTriangleCapacity];
    SortedTriangle triangles_[kTriangleCapacity];
    int order_[kTriangleCapacity];
};

extern GlWindow glWindow;
