// The steps of drawing the show that every program drawing it shares, below
// the loops that call them: the show's main loop, the viewer's transport
// (jumps), the benchmark, the offline renderer and a capture. Entering the
// data folder, the start-up on the first frame, one frame at a held
// DemoTime and the pre-roll before a frame that does not follow the one
// before it. Depends on the program folders, the start-up and the state it
// leaves, the window, the clock, the timeline and schedule, the random
// sequence's draws and the camera.
#pragma once
#include <cstdint>

#include "frame/frame_grid.h"

// Changes the working directory to the show's data folder (beside the
// executable in the build tree, or an install's share/veltrano) and settles
// where the logs go.
bool enterProgramFolder();

// The first frame's work: the start-up, then the demo clock starts, so
// DemoTime 0 is the end of loading. Does nothing once loaded.
void startShowOnce();

// Frames leading up to a DemoTime, drawn before a frame that does not follow
// the one before it, so that state the show carries from frame to frame
// (camera, projection, GL state, the random sequence) is what it would be
// there had the show played on a fixed frame grid from DemoTime 0. The
// offline renderer, a capture and a jump in the show share it.
struct PreRoll {
    static constexpr int kFrames = 10;
    static constexpr int64_t kStep = 20;
};

// The real time in milliseconds, from the platform's counter.
double realMilliseconds();

// Draws one frame of the show at `demoTime`; the clock must read
// heldTime::source(), which is left at `demoTime`.
void drawFrameAt(int64_t demoTime);
// Restores the start-up's state, draws the pre-roll frames before
// `demoTime`, oldest first, each at least at 0, through drawFrameAt; then
// leaves the random sequence where the show played on `grid` would have it
// when it draws `demoTime`. A stop request (SIGINT, SIGTERM) ends it after
// the frame in hand: false, and the state is then not the show's.
bool playPreRoll(int64_t demoTime, const FrameGrid& grid = kSingleFrameGrid);
