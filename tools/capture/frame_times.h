// The capture's frames on the show's frame grid (frame/frame_grid.h): a
// section [from, to) holds the frames whose DemoTime lies in it, and a
// segment of it is one of N consecutive, near-equal parts; the soundtrack's
// sample for frame k is the one playing at k / fps.
#pragma once
#include <cstdint>

#include "frame/frame_grid.h"

// A capture's frames: grid indices, `end` exclusive.
struct SectionFrames {
    int64_t first = 0, end = 0;
    int64_t count() const { return end - first; }
    bool operator==(const SectionFrames&) const = default;
};

// The frames of `grid` whose DemoTime lies in [from, to).
inline SectionFrames framesBetween(const FrameGrid& grid, int64_t from, int64_t to) {
    return {grid.firstFrameAtOrAfter(from), grid.firstFrameAtOrAfter(to)};
}

// Part `part` (1-based) of `parts` consecutive parts of `whole`, whose
// lengths differ by at most one frame.
inline SectionFrames partOf(const SectionFrames& whole, int part, int parts) {
    return {whole.first + whole.count() * (part - 1) / parts, whole.first + whole.count() * part / parts};
}
