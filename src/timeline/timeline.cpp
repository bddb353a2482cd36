/*
 * Draws one frame inside the window's frame bracket. It runs every schedule step whose window
 * strictly holds the frame's DemoTime, then lays the fades, beat pulses and white flashes over the
 * scenes, and asks the fader to close the show after its end. Every fade and flash is handed the
 * frame's time relative to its own start on every frame, and nothing here skips one that lies
 * outside its window.
 */
#include "timeline/timeline.h"

#include <epoxy/gl.h>

#include "draw2d/screen_fader.h"
#include "frame/frame_state.h"
#include "timeline/beat_pulses.h"
#include "timeline/gl_window.h"
#include "timeline/schedule.h"

namespace {

void runScenes(int64_t T) {
    for (const ScheduleEntry& entry : schedule())
        if (runsAt(entry, T)) entry.run(T);
}

struct Fade {
    bool toBlack;
    int32_t start, duration;
};

// The scene changes. The lava grotto's fades are listed twice on purpose:
// they darken more than one overlay would.
constexpr Fade kFades[] = {
    {false, 40000, 2000}, {true, 49000, 1000},  {false, 50000, 1000},  {true, 59000, 1000},
    {false, 60000, 1000}, {true, 67500, 1000},  {false, 60000, 1000},  {true, 67500, 1000},
    {false, 68500, 1000}, {true, 76000, 1000},  {false, 77000, 1000},  {true, 86500, 1000},
    {false, 87500, 1000}, {true, 97000, 1000},  {false, 98000, 1000},  {true, 110000, 1000},
    {false, 111000, 1000}, {true, 122500, 1000}, {false, 123000, 1000}, {true, 132000, 1000},
    {false, 133000, 1000}, {true, 142000, 1000}, {false, 143000, 1000}, {true, 155000, 1000},
    {false, 156000, 1000}, {true, 164000, 1000}, {true, 179000, 1000},
};

// The offset is negative before the fade starts and can pass its duration afterwards; at T = 49500
// the fade at 49000 gets 500 of 1000.
void fade(bool toBlack, int64_t T, int64_t start, int32_t duration) {
    const int32_t t = int32_t(T - start);
    if (toBlack)
        screenFader.fadeToBlack(t, duration);
    else
        screenFader.fadeFromBlack(t, duration);
}

void drawFades(int64_t T) {
    for (const Fade& f : kFades) fade(f.toBlack, T, f.start, f.duration);
    // The three 2 s cuts: 300 ms fades in at 180000, 182000 and 184000, and out from 1700 ms
    // later, ending exactly on the next cut.
    for (int i = 0; i < 3; ++i) {
        fade(false, T, 180000 + 2000 * i, 300);
        fade(true, T, 181700 + 2000 * i, 300);
    }
    // The recap's four 750 ms scenes from 186000: each fades in over 150 ms and fades out from 600
    // ms in, so 186600 plus 150 lands on the next cut at 186750.
    for (int i = 0; i < 4; ++i) {
        fade(false, T, 186000 + 750 * i, 150);
        fade(true, T, 186600 + 750 * i, 150);
    }
}

void drawWhiteFlashes(int64_t T) {
    // One flash at the start of each blobs section.
    for (int64_t start : {165000, 170000, 175000}) screenFader.flashDown(int32_t(T - start), 1000);
}

}  // namespace

void Timeline::runFrame() {
    glWindow.beginFrame();
    const int64_t T = frameState.frameTime;
    // The texture state the scenes and overlays change is restored before closeAfter and endFrame
    // draw.
    glPushAttrib(GL_TEXTURE_BIT);
    runScenes(T);
    drawFades(T);
    drawBeatPulses(T);
    drawWhiteFlashes(T);
    glPopAttrib();
    // kShowEndMs is 203000, three seconds after the end card's window closes at 200000.
    screenFader.closeAfter(kShowEndMs);
    glWindow.endFrame();
}
