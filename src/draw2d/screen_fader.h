// ScreenFader: full-screen colour overlays laid over the finished picture
// (fades to and from black, additive and fading white flashes), and the end
// of the show. Each overlay takes the time since it began and its duration;
// it draws only for 0 <= t <= d and leaves the resting GL state behind.
// Depends on GL, gldraw's vertex arrays, the camera (flat projection), the frame state (DemoTime)
// and platform/ (the close request).
#pragma once
#include <cstdint>

class ScreenFader {
public:
    void fadeToBlack(int32_t t, int32_t d);
    void fadeFromBlack(int32_t t, int32_t d);
    void flashUp(int32_t t, int32_t d);
    void flashDown(int32_t t, int32_t d);
    // Asks the window to close once the frame's DemoTime exceeds `limit`.
    void closeAfter(uint32_t limit);

    // k = trunc(t * 255 / d), the overlay's strength 0 ... 255.
    static int strength(int32_t t, int32_t d);
};

extern ScreenFader screenFader;
