// Stream frame of the encoder: header, then per channel the plane the
// decoder will rebuild. Every plane carries +0.5 so that the decoder's
// truncation to bytes rounds to the nearest value instead of rounding down.
#include "bwl/bwl_encoder.h"

#include <cmath>

#include "bwl/bwl_format.h"
#include "bwl/byte_writer.h"
#include "bwl/wavelet_encoder.h"

namespace bwl {
namespace {

// Finest-band scales at quality 1: luma (and grey), red and blue differences, alpha.
constexpr float kLumaScale = 0.06f;
// Each channel's base scale is multiplied by options.quality when that channel is encoded.
constexpr float kRedDiffScale = 0.1f;
constexpr float kBlueDiffScale = 0.1f;
constexpr float kAlphaScale = 0.06f;

constexpr float kTruncationBias = 0.5f;

struct Planes {
    std::vector<float> channel[kChannelCount];
};

// Indexed by channels - 1, so it needs 1..4; encode checks this before calling.
PixelLayout pixelTypeFor(int channels) {
    constexpr PixelLayout types[] = {PixelLayout::Grey8, PixelLayout::GreyAlpha16, PixelLayout::Rgb24,
                                     PixelLayout::Rgba32};
    return types[channels - 1];
}

// Pixels are interleaved, channels bytes each, with alpha in the last byte. Only Y, grey and alpha
// get the bias; R - Y and B - Y do not need it, because R = Y + U, G and B are all rebuilt from
// the biased Y.
Planes splitPlanes(const uint8_t* pixels, size_t count, int channels) {
    Planes planes;
    const bool colour = channels >= 3, alpha = channels == 2 || channels == 4;
    const ChannelList stored = channelsOf(pixelTypeFor(channels));
    // Only the stored channels get storage; the rest stay empty.
    for (uint32_t n = 0; n < stored.count; ++n) planes.channel[stored.index[n]].resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * size_t(channels);
        if (colour) {
            const float r = p[0], g = p[1], b = p[2];
            const float y = 0.299f * r + 0.587f * g + 0.114f * b;
            planes.channel[0][i] = y + kTruncationBias;
            planes.channel[1][i] = r - y;
            planes.channel[2][i] = b - y;
        } else {
            planes.channel[0][i] = p[0] + kTruncationBias;
        }
        if (alpha) planes.channel[3][i] = p[channels - 1] + kTruncationBias;
    }
    return planes;
}

}  // namespace

std::vector<uint8_t> encode(const uint8_t* pixels, int width, int height, int channels, const EncodeOptions& options) {
    // Any invalid argument yields an empty vector. A NaN quality fails the > 0 test, and isfinite
    // rejects infinity.
    if (pixels == nullptr || width < 1 || height < 1 || uint32_t(width) > kMaxSide || uint32_t(height) > kMaxSide ||
        channels < 1 || channels > 4 || !(options.quality > 0.0f) || !std::isfinite(options.quality))
        return {};
    const bool colour = channels >= 3;
    const PixelLayout type = pixelTypeFor(channels);
    const size_t count = size_t(width) * size_t(height);
    const Planes planes = splitPlanes(pixels, count, channels);
    const float scales[kChannelCount] = {kLumaScale, kRedDiffScale, kBlueDiffScale, kAlphaScale};

    std::vector<uint8_t> out;
    appendU32(out, kMagic);
    appendU32(out, uint32_t(width));
    appendU32(out, uint32_t(height));
    appendU32(out, uint32_t(type));
    // The transform flag is set exactly when splitPlanes wrote Y and differences rather than plain
    // channels.
    appendU32(out, colour ? kFlagColourTransform : 0);
    const ChannelList stored = channelsOf(type);
    for (uint32_t n = 0; n < stored.count; ++n) {
        const uint32_t c = stored.index[n];
        // Each channel stream is bracketed by beginLength and endLength, because the format makes
        // every channel record a u32 length followed by that many bytes.
        const size_t length = beginLength(out);
        encodeChannel(planes.channel[c].data(), uint32_t(width), uint32_t(height), scales[c] * options.quality, out);
        endLength(out, length);
    }
    return out;
}

}  // namespace bwl
