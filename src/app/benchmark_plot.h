// The benchmark's picture: each frame's time against its DemoTime over the
// whole run, the scenes as labelled bands behind, a line at 16.7 ms (60
// frames a second), and the renderer, sizes and totals in the title. Drawn
// with cairo, as PNG or SVG by the file's extension. Depends on cairo and
// the benchmark's figures.
#pragma once
#include <string>

#include "app/benchmark_figures.h"

// The picture's size in pixels (PNG) or points (SVG).
inline constexpr int kPlotWidth = 1600, kPlotHeight = 720;

// Writes the plot of `run` to `path` (.png or .svg); false with the reason.
bool writeBenchmarkPlot(const BenchmarkRun& run, const std::string& path, std::string* error);
