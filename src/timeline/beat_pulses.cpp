/*
 * Drives the screen fader's white flashes for 112 pulses a second apart: pulse i begins at 67500 +
 * 1000·i ms of frame time, and its index decides whether it is soft or strong.
 */
#include "timeline/beat_pulses.h"

#include "draw2d/screen_fader.h"

void pulseSoft(int64_t t) {
    if (t >= 300) return;
    if (t < 150)
        screenFader.flashUp(int32_t(t), 900);
    else
        screenFader.flashDown(int32_t(t + 600), 900);
}

void pulseStrong(int64_t t) {
    if (t >= 300) return;
    if (t < 150)
        screenFader.flashUp(int32_t(t), 250);
    else
        screenFader.flashDown(int32_t(t - 50), 250);
}

namespace {

bool isStrongPulse(int i) {
    // Odd pulses from 21 to 55 and every pulse from 77 to 112 are strong; all others are soft.
    if (i >= 20 && i <= 55) return i % 2 == 1;
    return i >= 77;
}

}  // namespace

void drawBeatPulses(int64_t frameTime) {
    for (int i = 1; i <= 112; ++i) {
        const int64_t t = frameTime - 67500 - 1000 * int64_t(i);
        if (isStrongPulse(i))
            pulseStrong(t);
        else
            pulseSoft(t);
    }
}
