// The last decoding stage: which PixelLayout decode writes for a stored
// pixelType under the output settings, and the writer that turns the float
// channel planes into those bytes (undoing the luma/colour-difference
// transform when asked, truncating toward zero and clamping to 0..255).
// Depends on: bwl/bwl_format.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "bwl/bwl_format.h"

namespace bwl {

struct OutputSettings {
    bool bgrOutput = false;
    bool rgbOutput = false;
    uint32_t outputBitDepth = 0;  // 0 keeps the stored layout; 15, 16, 24, 32 force a depth
};

// The layout decode writes for a stored pixelType; values above 10 pass
// through unchanged (and are not decodable).
uint32_t outputLayoutFor(uint32_t pixelType, const OutputSettings& settings);

// Bytes per pixel of a layout, 0 for values outside 0..10.
uint32_t bytesPerPixel(uint32_t layout);

// A float component as a byte value: truncated toward zero, then clamped to
// 0..255; NaN is 0. Written without branches on the value so that pixel loops
// vectorise.
inline int32_t componentValue(double value) {
    const double clamped = value >= 1.0 ? (value < 255.0 ? value : 255.0) : 0.0;
    return int32_t(clamped);
}
inline uint8_t componentByte(double value) { return uint8_t(componentValue(value)); }

// The instructions the pixel writers are built with. Both write the same
// bytes; Avx512 (AVX-512 F and BW) has a hand-vectorised writer for the
// three-byte colour layouts, Portable is compiler-vectorised everywhere.
enum class PixelOps { Portable, Avx512 };
PixelOps fastestPixelOps();

// Writes `count` pixels of `layout` to dst from the planes of the channels the
// layout uses (channel 0-2 colour or grey, channel 3 alpha). With
// colourTransform, channels 0-2 hold luma and the red and blue differences.
void writePixels(PixelLayout layout, bool colourTransform, const float* const planes[4], size_t count, uint8_t* dst,
                 PixelOps ops = fastestPixelOps());

}  // namespace bwl
