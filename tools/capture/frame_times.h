// The capture's frame grid: frame k of the show at `fps` stands at DemoTime
// floor(k * 1000 / fps) and plays at k / fps seconds, computed from k each
// time so nothing drifts. A section [from, to) holds the frames whose
// DemoTime lies in it; the soundtrack's sample for frame k is the one playing
// at k / fps.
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

// A capture's frames: grid indices, `end` exclusive.
struct SectionFrames {
    int64_t first = 0, end = 0;
    int64_t count() const { return end - first; }
};
