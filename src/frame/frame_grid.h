// The fixed frame grid that offline frames stand on: frame k of the show at
// `fps` stands at DemoTime floor(k * 1000 / fps) and plays at k / fps
// seconds, computed from k each time so nothing drifts. A capture draws on
// its own frame rate's grid; a single rendered frame and a jump in the show
// are carried as if the show had played on kSingleFrameGrid. No GL, no I/O.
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
