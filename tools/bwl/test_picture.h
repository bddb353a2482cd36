// A deterministic, natural-looking test picture for the codec's tests and
// benchmark: a dusk sky gradient with clouds and a sun glow, hills of grass
// with fine strands, and a brick building with lit windows (smooth gradients,
// hard edges and texture). Computed, not loaded.
// Depends on: nothing.
#pragma once
#include <cstdint>
#include <vector>

namespace bwl_tools {

// width x height pixels, rows top first, `channels` interleaved samples
// (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA; alpha is a soft oval mask).
std::vector<uint8_t> makeTestPicture(int width, int height, int channels);

}  // namespace bwl_tools
