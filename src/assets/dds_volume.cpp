/*
 * Checks a DDS volume's header, then copies the pixel rows out of the file one padded row at a
 * time. Each BGR(A) pixel is swapped to RGB(A), and the row padding is dropped. A file shorter
 * than its header claims is accepted when it lacks at most kMaxMissingBytes, and its missing rows
 * repeat the last row read.
 */
#include "assets/dds_volume.h"

#include <algorithm>
#include <cstring>

namespace dds {

namespace {

constexpr uint32_t kOffsetFlags = 4, kOffsetHeight = 8, kOffsetWidth = 12, kOffsetDepth = 20;
constexpr uint32_t kOffsetPixelFlags = 76;

// Little-endian read. The top byte is widened to uint32_t first, so shifting it by 24 cannot
// overflow int.
uint32_t u32At(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

Volume refused(const char* problem) {
    Volume volume;
    volume.problem = problem;
    return volume;
}

// Product of the factors, or false when it does not fit 64 bits.
bool product(std::initializer_list<uint64_t> factors, uint64_t* result) {
    uint64_t value = 1;
    for (uint64_t f : factors) {
        // __builtin_mul_overflow reports a product that wraps, so a header with huge sizes is
        // refused instead of wrapping to a small buffer.
        if (__builtin_mul_overflow(value, f, &value)) return false;
    }
    *result = value;
    return true;
}

}  // namespace

Volume parseVolume(const uint8_t* data, size_t length) {
    if (data == nullptr || length < 4 || std::memcmp(data, "DDS ", 4) != 0) return refused("not a DDS file");
    if (length < 4 + kHeaderBytes) return refused("DDS header cut short");
    const uint8_t* header = data + 4;
    uint32_t pixelFlags = u32At(header + kOffsetPixelFlags);
    if (pixelFlags & kPixelFlagFourCc) return refused("compressed DDS");
    if (!(u32At(header + kOffsetFlags) & kFlagDepth)) return refused("DDS without depth: not a volume");

    Volume volume;
    volume.width = u32At(header + kOffsetWidth);
    volume.height = u32At(header + kOffsetHeight);
    volume.depth = u32At(header + kOffsetDepth);
    volume.bytesPerPixel = (pixelFlags & kPixelFlagAlpha) ? 4 : 3;
    const uint64_t bpp = static_cast<uint64_t>(volume.bytesPerPixel);
    // Rows are padded to a multiple of 4 bytes. Width 5 in RGB gives 15 bytes, padded to 16; with
    // height 4 and depth 2 that is 8 rows, 128 declared bytes and 120 packed image bytes.
    const uint64_t rowBytes = (volume.width * bpp + 3) / 4 * 4;
    const uint64_t rows = static_cast<uint64_t>(volume.height) * volume.depth;
    const uint64_t available = length - 4 - kHeaderBytes;
    uint64_t declared = 0, imageBytes = 0;
    const uint64_t allowed = available + kMaxMissingBytes;
    // rowBytes is checked on its own first, because the zeroed row buffer is sized from it even
    // when rows is 0.
    if (rowBytes > allowed || !product({rowBytes, rows}, &declared) || declared > allowed ||
        !product({volume.width, bpp, rows}, &imageBytes))
        return refused("DDS sizes far beyond the file's length");

    volume.declaredBytes = declared;
    volume.missingBytes = declared > available ? declared - available : 0;
    if (imageBytes == 0) return volume;  // no pixels: nothing to read, however many empty rows

    // Zeroed, so a file missing even its first row gives black.
    std::vector<uint8_t> row(rowBytes, 0);
    volume.pixels.resize(imageBytes);
    const uint8_t* next = header + kHeaderBytes;
    const uint8_t* end = data + length;
    uint8_t* out = volume.pixels.data();
    for (uint64_t r = 0; r < rows; ++r) {
        // A short read copies what is left; later rows keep the last contents.
        size_t count = static_cast<size_t>(std::min<uint64_t>(rowBytes, end - next));
        if (count > 0) std::memcpy(row.data(), next, count);
        next += count;
        const uint8_t* in = row.data();
        // Only width pixels are taken from each row, so the padding bytes at its end are skipped.
        for (uint32_t n = 0; n < volume.width; ++n, in += bpp) {
            *out++ = in[2];
            *out++ = in[1];
            *out++ = in[0];
            if (bpp == 4) *out++ = in[3];
        }
    }
    return volume;
}

}  // namespace dds
