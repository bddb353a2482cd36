// Power-of-two sizes, square tiling and rectangle copies over float planes,
// shared by the channel layers and the wavelet pyramid (both directions).
// Depends on: nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bwl {

constexpr bool isPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// n itself when n is 0 or a power of two, otherwise the smallest power of two
// above n. Callers keep n <= 2^31.
constexpr uint32_t nextPowerOfTwo(uint32_t n) {
    uint32_t p = 1;
    if (n == 0 || isPowerOfTwo(n)) return n;
    while (p < n) p <<= 1;
    return p;
}

constexpr uint32_t log2OfPowerOfTwo(uint32_t n) {
    uint32_t bits = 0;
    while (n > 1) {
        n >>= 1;
        ++bits;
    }
    return bits;
}

// For powers of two a < b: the side S of the square tiles that hold an a x b
// image, and the long side B left over (B == S: one tile, B == 2S: two).
struct TileSides {
    uint32_t side;
    uint32_t longSide;
};
constexpr TileSides squareTileSides(uint32_t a, uint32_t b) {
    while (a < b / 2) {
        a *= 2;
        b /= 2;
    }
    return {a, b};
}

// Copies rows x columns floats from src at (srcY, srcX) to dst at (dstY, dstX);
// strides are in floats.
inline void copyRect(const float* src, size_t srcStride, uint32_t columns, uint32_t rows, uint32_t srcX,
                     uint32_t srcY, float* dst, size_t dstStride, uint32_t dstX, uint32_t dstY) {
    for (uint32_t row = 0; row < rows; ++row) {
        std::memcpy(dst + (dstY + row) * dstStride + dstX, src + (srcY + row) * srcStride + srcX,
                    columns * sizeof(float));
    }
}

}  // namespace bwl
