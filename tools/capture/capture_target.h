// The capture's off-screen framebuffer: colour (RGBA 8) and depth 24 with
// stencil 8, like the show's window, at any size; while it exists it is the
// frame's target, so every pass that returns "to the window" returns here.
// The finished frames are read back through a ring of pixel buffer objects,
// two frames in flight, so the GL thread never waits for the copy it just
// started. Depends on GL (libepoxy) and the engine's frame target.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "draw2d/frame_buffer.h"

class CaptureTarget {
public:
    static constexpr int kInFlight = 2;

    ~CaptureTarget();
    // Creates the framebuffer and makes it the frame's target.
    bool create(int width, int height, std::string* error);

    // Starts reading the frame just drawn; then, once more than kInFlight
    // reads are pending, hands the oldest (RGBA, bottom row first) to `take`.
    void read(void (*take)(const uint8_t* pixels, void* user), void* user);
    // Hands every pending read to `take`, oldest first.
    void drain(void (*take)(const uint8_t* pixels, void* user), void* user);

private:
    void takeOldest(void (*take)(const uint8_t*, void*), void* user);

    int width_ = 0, height_ = 0;
    WindowLikeFramebuffer buffers_;
    GLuint pixelBuffers_[kInFlight + 1] = {};
    int64_t issued_ = 0, taken_ = 0;
};
