// Layout rule and pixel writers. One writer template serves every layout: the
// components are formed the same way and only their packing differs. The
// writers are built for AVX2 and AVX-512 too where the compiler allows, and
// the three-byte colour layouts, the texture bank's, have a hand-written
// AVX-512 writer: the compiler turns the clamping into mask juggling there.
#include "bwl/pixel_layout.h"

#include "bwl/vector_clones.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BWL_AVX512_PIXELS 1
// GCC 12's AVX-512 header trips its own uninitialised-value warning (fixed in
// GCC 13).
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

namespace bwl {
namespace {

constexpr bool isRgbFamily(uint32_t t) { return t <= 2; }
constexpr bool isBgrFamily(uint32_t t) { return t >= 3 && t <= 5; }
constexpr bool isPacked16(uint32_t t) { return t >= 8 && t <= 10; }
constexpr bool hasAlpha(uint32_t t) { return t == 2 || t == 5 || t == 10; }

uint32_t forceDepth(uint32_t t, const OutputSettings& s) {
    if (t == 6 || t == 7 || t > 10) return t;
    switch (s.outputBitDepth) {
    case 15:
        return 8;
    case 16:
        return hasAlpha(t) ? 10 : 9;
    case 24:
        return isRgbFamily(t) || s.rgbOutput ? 0 : 3;
    case 32:
        if (isRgbFamily(t)) return t == 2 ? 2 : 1;
        return s.rgbOutput ? 1 : 4;
    default:
        return t;
    }
}

void store16(uint8_t* out, uint32_t word) {
    out[0] = uint8_t(word);
    out[1] = uint8_t(word >> 8);
}

// Pixels are converted a block at a time: first every component of the block
// into its own array of 32-bit values, then the bytes packed in the layout's
// order; two plain loops the compiler vectorises well (narrowing to bytes in
// the first loop makes it juggle masks instead).
constexpr size_t kBlockPixels = 256;

struct ComponentBlock {
    int32_t r[kBlockPixels], g[kBlockPixels], b[kBlockPixels], a[kBlockPixels];
};

template <bool ColourTransform>
[[gnu::always_inline]] inline void convertColours(const float* __restrict c0, const float* __restrict c1,
                                                  const float* __restrict c2, size_t n, ComponentBlock& block) {
    constexpr double kRedWeight = 0.509f;  // the weights are float constants
    constexpr double kBlueWeight = 0.194f;
    for (size_t i = 0; i < n; ++i) {
        const double y = c0[i], u = c1[i], v = c2[i];
        if constexpr (ColourTransform) {
            block.r[i] = componentValue(y + u);
            block.g[i] = componentValue(y - kRedWeight * u - kBlueWeight * v);
            block.b[i] = componentValue(y + v);
        } else {
            block.r[i] = componentValue(y);
            block.g[i] = componentValue(u);
            block.b[i] = componentValue(v);
        }
    }
}

template <PixelLayout Layout>
[[gnu::always_inline]] inline void packBlock(const ComponentBlock& block, size_t n, uint8_t* __restrict out) {
    constexpr uint32_t t = uint32_t(Layout);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t r = block.r[i], g = block.g[i], b = block.b[i];
        if constexpr (Layout == PixelLayout::Rgb565) {
            store16(out + 2 * i, (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        } else if constexpr (isPacked16(t)) {
            const uint32_t alpha = Layout == PixelLayout::Argb1555 ? uint32_t(block.a[i] >> 7) << 15 : 0;
            store16(out + 2 * i, alpha | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        } else {
            constexpr uint32_t size = bytesPerPixelOf(t);
            uint8_t* p = out + size * i;
            p[0] = uint8_t(isBgrFamily(t) ? b : r);
            p[1] = uint8_t(g);
            p[2] = uint8_t(isBgrFamily(t) ? r : b);
            if constexpr (size == 4) p[3] = hasAlpha(t) ? uint8_t(block.a[i]) : 0;
        }
    }
}

template <PixelLayout Layout, bool ColourTransform>
[[gnu::always_inline]] inline void writeAll(const float* const planes[4], size_t count, uint8_t* __restrict dst) {
    constexpr uint32_t t = uint32_t(Layout);
    // Local copies: stores through dst could otherwise alias the plane table.
    const float* __restrict p0 = planes[0];
    const float* __restrict p3 = planes[3];
    if constexpr (Layout == PixelLayout::Grey8) {
        for (size_t i = 0; i < count; ++i) dst[i] = componentByte(p0[i]);
    } else if constexpr (Layout == PixelLayout::GreyAlpha16) {
        for (size_t i = 0; i < count; ++i) {
            dst[2 * i] = componentByte(p0[i]);
            dst[2 * i + 1] = componentByte(p3[i]);
        }
    } else {
        ComponentBlock block;
        for (size_t start = 0; start < count; start += kBlockPixels) {
            const size_t n = count - start < kBlockPixels ? count - start : kBlockPixels;
            convertColours<ColourTransform>(p0 + start, planes[1] + start, planes[2] + start, n, block);
            if constexpr (hasAlpha(t))
                for (size_t i = 0; i < n; ++i) block.a[i] = componentValue(p3[start + i]);
            packBlock<Layout>(block, n, dst + start * bytesPerPixelOf(t));
        }
    }
}

template <PixelLayout Layout>
[[gnu::always_inline]] inline void writeLayout(bool colourTransform, const float* const planes[4], size_t count, uint8_t* dst) {
    if (colourTransform)
        writeAll<Layout, true>(planes, count, dst);
    else
        writeAll<Layout, false>(planes, count, dst);
}

BWL_VECTOR_CLONES
void writePixelsPortable(PixelLayout layout, bool colourTransform, const float* const planes[4], size_t count,
                         uint8_t* dst) {
    switch (layout) {
    case PixelLayout::Rgb24: return writeLayout<PixelLayout::Rgb24>(colourTransform, planes, count, dst);
    case PixelLayout::Rgbx32: return writeLayout<PixelLayout::Rgbx32>(colourTransform, planes, count, dst);
    case PixelLayout::Rgba32: return writeLayout<PixelLayout::Rgba32>(colourTransform, planes, count, dst);
    case PixelLayout::Bgr24: return writeLayout<PixelLayout::Bgr24>(colourTransform, planes, count, dst);
    case PixelLayout::Bgrx32: return writeLayout<PixelLayout::Bgrx32>(colourTransform, planes, count, dst);
    case PixelLayout::Bgra32: return writeLayout<PixelLayout::Bgra32>(colourTransform, planes, count, dst);
    case PixelLayout::Grey8: return writeLayout<PixelLayout::Grey8>(colourTransform, planes, count, dst);
    case PixelLayout::GreyAlpha16: return writeLayout<PixelLayout::GreyAlpha16>(colourTransform, planes, count, dst);
    case PixelLayout::Rgb555: return writeLayout<PixelLayout::Rgb555>(colourTransform, planes, count, dst);
    case PixelLayout::Rgb565: return writeLayout<PixelLayout::Rgb565>(colourTransform, planes, count, dst);
    case PixelLayout::Argb1555: return writeLayout<PixelLayout::Argb1555>(colourTransform, planes, count, dst);
    }
}

#ifdef BWL_AVX512_PIXELS
#define BWL_AVX512_TARGET gnu::target("avx512f,avx512bw")

// Eight components: clamped in double (max with 0 turns NaN into 0, as
// componentValue does), then truncated.
[[BWL_AVX512_TARGET]] inline __m256i componentValues(__m512d value) {
    return _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_max_pd(value, _mm512_setzero_pd()), _mm512_set1_pd(255.0)));
}

[[BWL_AVX512_TARGET]] inline __m512i joinHalves(const __m256i halves[2]) {
    return _mm512_inserti64x4(_mm512_zextsi256_si512(halves[0]), halves[1], 1);
}

// 16 pixels of a three-byte colour layout: components as in convertColours
// (the products of two floats are exact in double, so the fused
// multiply-subtracts round as the separate steps do), each pixel packed into
// a 32-bit lane, then the lanes' first three bytes squeezed into 48 bytes.
template <bool Bgr, bool ColourTransform>
[[BWL_AVX512_TARGET]] size_t writeColour24Avx512(const float* const planes[4], size_t count, uint8_t* dst) {
    const __m512d redWeight = _mm512_set1_pd(double(0.509f)), blueWeight = _mm512_set1_pd(double(0.194f));
    const __m512i firstThreeBytes =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
    const __m512i firstThreeDwords = _mm512_setr_epi32(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 3, 7, 11, 15);
    constexpr __mmask64 k48Bytes = (uint64_t(1) << 48) - 1;
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i r[2], g[2], b[2];
        for (int half = 0; half < 2; ++half) {
            const size_t at = i + 8 * size_t(half);
            const __m512d y = _mm512_cvtps_pd(_mm256_loadu_ps(planes[0] + at));
            const __m512d u = _mm512_cvtps_pd(_mm256_loadu_ps(planes[1] + at));
            const __m512d v = _mm512_cvtps_pd(_mm256_loadu_ps(planes[2] + at));
            if constexpr (ColourTransform) {
                r[half] = componentValues(_mm512_add_pd(y, u));
                g[half] = componentValues(_mm512_fnmadd_pd(blueWeight, v, _mm512_fnmadd_pd(redWeight, u, y)));
                b[half] = componentValues(_mm512_add_pd(y, v));
            } else {
                r[half] = componentValues(y);
                g[half] = componentValues(u);
                b[half] = componentValues(v);
            }
        }
        const __m512i first = joinHalves(Bgr ? b : r), last = joinHalves(Bgr ? r : b);
        const __m512i pixels = _mm512_or_si512(first, _mm512_or_si512(_mm512_slli_epi32(joinHalves(g), 8),
                                                                      _mm512_slli_epi32(last, 16)));
        const __m512i packed = _mm512_permutexvar_epi32(firstThreeDwords, _mm512_shuffle_epi8(pixels, firstThreeBytes));
        _mm512_mask_storeu_epi8(dst + 3 * i, k48Bytes, packed);
    }
    return i;
}

// Writes what the AVX-512 writer covers and returns how many pixels that is.
[[BWL_AVX512_TARGET]] size_t writePixelsAvx512(PixelLayout layout, bool colourTransform,
                                               const float* const planes[4], size_t count, uint8_t* dst) {
    if (layout == PixelLayout::Bgr24)
        return colourTransform ? writeColour24Avx512<true, true>(planes, count, dst)
                               : writeColour24Avx512<true, false>(planes, count, dst);
    if (layout == PixelLayout::Rgb24)
        return colourTransform ? writeColour24Avx512<false, true>(planes, count, dst)
                               : writeColour24Avx512<false, false>(planes, count, dst);
    return 0;
}
#endif

}  // namespace

PixelOps fastestPixelOps() {
#ifdef BWL_AVX512_PIXELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return PixelOps::Avx512;
#endif
    return PixelOps::Portable;
}

void writePixels(PixelLayout layout, bool colourTransform, const float* const planes[4], size_t count, uint8_t* dst,
                 PixelOps ops) {
    size_t done = 0;
#ifdef BWL_AVX512_PIXELS
    if (ops == PixelOps::Avx512) done = writePixelsAvx512(layout, colourTransform, planes, count, dst);
#endif
    if (done == count) return;
    const float* const rest[4] = {planes[0] ? planes[0] + done : nullptr, planes[1] ? planes[1] + done : nullptr,
                                  planes[2] ? planes[2] + done : nullptr, planes[3] ? planes[3] + done : nullptr};
    writePixelsPortable(layout, colourTransform, rest, count - done, dst + done * bytesPerPixelOf(uint32_t(layout)));
}

uint32_t outputLayoutFor(uint32_t pixelType, const OutputSettings& settings) {
    uint32_t t = pixelType;
    if (settings.bgrOutput && isRgbFamily(t))
        t += 3;
    else if (!settings.bgrOutput && settings.rgbOutput && isBgrFamily(t))
        t -= 3;
    return forceDepth(t, settings);
}

uint32_t bytesPerPixel(uint32_t layout) { return layout < kPixelLayoutCount ? bytesPerPixelOf(layout) : 0; }


}  // namespace bwl
