// The capture's frames: a section of the show's frame grid (frame/frame_grid.h).
#pragma once
#include <cstdint>

#include "frame/frame_grid.h"

// A capture's frames: grid indices, `end` exclusive.
struct SectionFrames {
    int64_t first = 0, end = 0;
    int64_t count() const { return end - first; }
};
