// DDS volume parsing: turns the bytes of an uncompressed DirectDraw Surface
// volume texture (magic "DDS ", 124-byte header, BGR(A) rows padded to 4
// bytes) into a tightly packed RGB or RGBA image, top level only. Pure: bytes
// in, pixels out, no GL and no file I/O. Depends on nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dds {

inline constexpr uint32_t kHeaderBytes = 124;
inline constexpr uint32_t kFlagDepth = 0x800000;        // header flags: a volume
inline constexpr uint32_t kPixelFlagFourCc = 0x4;       // compressed: refused
inline constexpr uint32_t kPixelFlagAlpha = 0x1;        // 4 bytes per pixel
// A file may be shorter than its header says (missing rows repeat the last
// row read), but by at most this many bytes of pixel data: the image buffer
// is sized from the header, so this bounds what a damaged header can allocate.
inline constexpr uint64_t kMaxMissingBytes = 16u << 20;

struct Volume {
    const char* problem = nullptr;  // null when the volume is valid
    uint32_t width = 0, height = 0, depth = 0;
    int bytesPerPixel = 0;          // 3 (RGB) or 4 (RGBA)
    uint64_t declaredBytes = 0;     // pixel bytes the header promises (rows padded)
    uint64_t missingBytes = 0;      // of those, the ones the file lacks: cut short when not 0
    std::vector<uint8_t> pixels;    // width x height x depth x bytesPerPixel, file row order

    bool ok() const { return problem == nullptr; }
};

Volume parseVolume(const uint8_t* data, size_t length);

}  // namespace dds
