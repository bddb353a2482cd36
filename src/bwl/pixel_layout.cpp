// Layout rule and pixel writers. One writer template serves every layout: the
// components are formed the same way and only their packing differs. The
// writers are built for AVX2 and AVX-512 too where the compiler allows.
#include "bwl/pixel_layout.h"

#include "bwl/vector_clones.h"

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
// into its own byte array, then the bytes packed in the layout's order; two
// plain loops the compiler vectorises well.
constexpr size_t kBlockPixels = 256;

struct ComponentBlock {
    uint8_t r[kBlockPixels], g[kBlockPixels], b[kBlockPixels], a[kBlockPixels];
};

template <bool ColourTransform>
[[gnu::always_inline]] inline void convertColours(const float* __restrict c0, const float* __restrict c1,
                                                  const float* __restrict c2, size_t n, ComponentBlock& block) {
    constexpr double kRedWeight = 0.509f;  // the weights are float constants
    constexpr double kBlueWeight = 0.194f;
    for (size_t i = 0; i < n; ++i) {
        const double y = c0[i], u = c1[i], v = c2[i];
        if constexpr (ColourTransform) {
            block.r[i] = componentByte(y + u);
            block.g[i] = componentByte(y - kRedWeight * u - kBlueWeight * v);
            block.b[i] = componentByte(y + v);
        } else {
            block.r[i] = componentByte(y);
            block.g[i] = componentByte(u);
            block.b[i] = componentByte(v);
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
            if constexpr (size == 4) p[3] = hasAlpha(t) ? block.a[i] : 0;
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
                for (size_t i = 0; i < n; ++i) block.a[i] = componentByte(p3[start + i]);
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

}  // namespace

uint32_t outputLayoutFor(uint32_t pixelType, const OutputSettings& settings) {
    uint32_t t = pixelType;
    if (settings.bgrOutput && isRgbFamily(t))
        t += 3;
    else if (!settings.bgrOutput && settings.rgbOutput && isBgrFamily(t))
        t -= 3;
    return forceDepth(t, settings);
}

uint32_t bytesPerPixel(uint32_t layout) { return layout < kPixelLayoutCount ? bytesPerPixelOf(layout) : 0; }

BWL_VECTOR_CLONES
void writePixels(PixelLayout layout, bool colourTransform, const float* const planes[4], size_t count, uint8_t* dst) {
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

}  // namespace bwl
