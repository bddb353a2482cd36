// The desktop icon: the largest centred square of a frame of the show,
// scaled down by area averaging (each output pixel the mean of the source
// area it covers, so no detail aliases into speckle). Depends on png_io.
#pragma once
#include "png_io.h"

namespace icon {

// A size x size image of `frame`'s centred square, in the frame's channels.
// `size` must be at least 1 and at most the frame's shorter side.
png::Image squareIcon(const png::Image& frame, int size);

}  // namespace icon
