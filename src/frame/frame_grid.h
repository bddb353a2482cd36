// The show's frame grid at a fixed frame rate, the one every program that
// draws frames at a rate uses (veltrano-render --fps, veltrano-capture):
// frame k stands at DemoTime floor(k * 1000 / fps) and plays at k / fps
// seconds, computed from k each time so nothing drifts. A section [from, to)
// holds the frames whose DemoTime lies in it. The show played on kSingleFrameGrid carries a single frame or a jump.
// Depends on nothing.
#pragma once
#include <cstdint>

struct FrameGrid {
    int fps;

    int64_t demoTime(int64_t k) const { return k * 1000 / fps; }
    // The first frame at or after DemoTime `ms`.
    int64_t firstFrameAtOrAfter(int64_t ms) const { return (ms * fps + 999) / 1000; }
    // The soundtrack sample at which frame k starts, rounded to the nearest.
    int64_t sampleAt(int64_t k, int rate) const { return (k * rate + fps / 2) / fps; }
};

// The grid a frame drawn on its own, or a jump, is carried on: the show at
// 60 frames a second.
constexpr FrameGrid kSingleFrameGrid{60};
