// The show drawn at a chosen size (--render-size): the off-screen
// framebuffers that every frame goes to, through the frame's target, before
// each frame's end scales it into the window's centred 4:3 area with linear
// filtering (the viewer's overlay then goes over it at the window's own
// size). Without a GPU this is how the show keeps its pace on a large
// screen: the original drew 800 x 600 and let the display scale it. With
// anti-aliasing the samples are the framebuffer's (a scaled copy into a
// multisampled window is not possible), resolved before the scaling.
// Depends on GL (libepoxy), the frame target and framebuffers, and platform/.
#pragma once
#include <string>

#include "draw2d/frame_buffer.h"

class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Makes the framebuffer (with up to `samples` per pixel, as many as GL
    // offers) and makes it the frame's target, shown in the window. False
    // with the reason.
    bool create(int width, int height, int samples, std::string* error);
    // Samples per pixel of the framebuffer drawn into (0 for one).
    int samples() const { return samples_; }

private:
    int samples_ = 0;
    WindowLikeFramebuffer drawn_;
    WindowLikeFramebuffer resolved_;  // only with samples
};
