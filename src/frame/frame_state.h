// FrameState: what every frame shares with every room that draws it -- the
// frame's DemoTime (read from the clock when the frame begins; animated
// textures and a few scenes go by it), the 800 x 600 virtual screen that
// projections and sprites are placed in, and the two flags texture binding
// leaves for mesh drawing (a bind switched blending on; a second texture
// unit is in use, which mesh drawing reads and clears). It lives in the
// bottom room so that the camera, the banks and the scenes can read it
// without looking up at the window. No GL, no I/O; depends on nothing.
#pragma once
#include <cstdint>

struct FrameState {
    int64_t frameTime = 0;
    int multitexture = 0;
    int blending = 0;

    void setVirtualSize() { width_ = 800, height_ = 600; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 800;
    int height_ = 600;
};

extern FrameState frameState;
