// The capture's frames on the show's frame grid (frame/frame_grid.h): a
// section [from, to) holds the frames whose DemoTime lies in it; the
// soundtrack's sample for frame k is the one playing at k / fps.
#pragma once
#include <cstdint>

#include "frame/frame_grid.h"

// A capture's frames: grid indices, `end` exclusive.
struct SectionFrames {
    int64_t first = 0, end = 0;
    int64_t count() const { return end - first; }
};
