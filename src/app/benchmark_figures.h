// The benchmark's figures: how long each frame of a section took to draw,
// on the show's 60 fps grid, summed up for each scene and for the whole run
// as frames, mean frames per second, the 1 % low (the 99th-percentile frame
// time as frames per second) and the worst frame time; written as the
// printed table and as JSON. A frame between two scenes counts with the one
// before, so the scenes' frames add up to the run's. No GL, no I/O; depends
// on the schedule's scene windows and the DemoTime notation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The show's frame grid at 60 frames a second: frame k stands at DemoTime
// floor(k * 1000 / 60).
struct BenchmarkGrid {
    static constexpr int kFps = 60;
    int64_t first = 0, end = 0;  // frame indices, end excluded

    // The frames whose DemoTime lies in [start, stop).
    static BenchmarkGrid section(int64_t start, int64_t stop);
    static int64_t demoTime(int64_t k) { return k * 1000 / kFps; }
    int64_t count() const { return end - first; }
};

struct FrameSample {
    int64_t demoTime;
    double milliseconds;  // real time from the end of the frame before to the end of this one
};

// What was measured, on what.
struct BenchmarkRun {
    std::string renderer;    // GL_RENDERER
    std::string window;      // the window's drawable, "WxH"
    std::string renderSize;  // "WxH", or "native"
    int64_t start = 0, stop = 0;
    int64_t gridFrames = 0;  // the section's frames; fewer were drawn when stopped early
    std::vector<FrameSample> samples;

    bool complete() const { return int64_t(samples.size()) == gridFrames; }
};

struct Figures {
    std::string name;
    int64_t frames = 0;
    double fps = 0, low1Fps = 0, worstMs = 0;
};

// One row per scene the samples touch, in the show's order.
std::vector<Figures> sceneFigures(const std::vector<FrameSample>& samples);
// The whole run's row, named "total".
Figures totalFigures(const std::vector<FrameSample>& samples);

// The printed table: a heading naming the renderer and sizes, a row per
// scene, the total.
std::string benchmarkTable(const BenchmarkRun& run);
// The same as a JSON object: renderer, window, render_size, start_ms,
// stop_ms, complete, frames, fps, low1_fps, worst_ms and scenes (name,
// frames, fps, low1_fps, worst_ms).
std::string benchmarkJson(const BenchmarkRun& run);
