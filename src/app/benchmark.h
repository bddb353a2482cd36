// The benchmark (veltrano --benchmark): every frame of the show's 60 fps
// grid from the start to the stop, drawn and shown as fast as the machine
// can, in the window as configured, on a held clock and without music;
// a progress line on stderr while it runs, Escape or a close request stops
// it early. Then the table of figures on stdout and, when asked, the JSON
// report and the plot. Depends on the show's shared steps, the window,
// the clock, the frame target and the benchmark's figures and plot.
#pragma once

struct ShowOptions;

// Runs it in the open window, which it closes; returns the exit status (1
// when a report or plot could not be written).
int runBenchmark(const ShowOptions& options);
