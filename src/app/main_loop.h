// The show's main loop: the window, the viewer's keys and the frames, until
// the show ends. Depends on the window, the clock, the timeline, the show's
// shared steps (start-up, pre-roll), the viewer's transport and overlay, the
// music player, the stop request, the show's off-screen target at a chosen
// size and the benchmark.
#pragma once

struct ShowOptions;

// Runs the show in its window until Escape, a close request, a stop request
// (SIGINT, SIGTERM), the end of the timeline or the stop (unless it loops),
// with the viewer's keys, or runs the benchmark; returns the process exit
// status.
int runShow(const ShowOptions& options);
