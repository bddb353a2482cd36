// The show's main loop and the steps the offline renderer shares with it.
#pragma once

// Runs the show in its window until Escape, a close request or the end of
// the timeline; returns the process exit status.
int runShow();

// Changes the working directory to the executable's folder, where the show's
// data files and logs live.
bool enterProgramFolder();

// The first frame's work: the start-up, then the demo clock starts, so
// DemoTime 0 is the end of loading. Does nothing once loaded.
void startShowOnce();
