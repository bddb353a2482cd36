// Pad and square layers. Each record's sizes must be the ones the caller
// expects (the header's width and height, then their powers of two), which
// keeps every copy inside the planes.
#include "bwl/channel_layers.h"

#include "bwl/plane_geometry.h"

namespace bwl {

template <typename Place>
DecodeResult SquareLayer::decodeTiles(ByteReader& record, uint32_t side, uint32_t tiles, Place place) {
    const size_t area = size_t(side) * side;
    if (tile_.size() < area) tile_.resize(area);
    for (uint32_t tile = 0; tile < tiles; ++tile) {
        ByteReader wavelet;
        if (!record.takeRecord(&wavelet)) return decodeError(DecodeStatus::Truncated, "square tile runs past its record");
        const DecodeResult result = wavelet_.decode(wavelet, side, tile_.data());
        if (!result.ok()) return result;
        place(tile);
    }
    return decodeOk();
}

DecodeResult SquareLayer::decode(ByteReader record, uint32_t width, uint32_t height, float* out) {
    uint32_t w = 0, h = 0;
    if (!record.readU32(&w) || !record.readU32(&h))
        return decodeError(DecodeStatus::Truncated, "square record head is cut short");
    if (w != width || h != height)
        return decodeError(DecodeStatus::Malformed, "square record size is not the padded channel size");
    if (w == h) {
        ByteReader wavelet;
        if (!record.takeRecord(&wavelet)) return decodeError(DecodeStatus::Truncated, "square tile runs past its record");
        return wavelet_.decode(wavelet, w, out);
    }
    if (w < h) {
        // Tall: the tile's vertical strips of width w are the image's
        // horizontal bands of height S, top to bottom.
        const TileSides sides = squareTileSides(w, h);
        const uint32_t s = sides.side;
        return decodeTiles(record, s, sides.longSide / s, [&](uint32_t tile) {
            uint32_t row = tile * (h / 2);
            for (uint32_t x = 0; x < s; x += w, row += s) copyRect(tile_.data(), s, w, s, x, 0, out, w, 0, row);
        });
    }
    // Wide: the tile's horizontal strips of height h are the image's vertical
    // bands of width S, left to right.
    const TileSides sides = squareTileSides(h, w);
    const uint32_t s = sides.side;
    return decodeTiles(record, s, sides.longSide / s, [&](uint32_t tile) {
        uint32_t column = tile * (w / 2);
        for (uint32_t y = 0; y < s; y += h, column += s) copyRect(tile_.data(), s, s, h, 0, y, out, w, column, 0);
    });
}

DecodeResult PadLayer::decode(ByteReader record, uint32_t width, uint32_t height, float* out) {
    uint32_t w = 0, h = 0;
    ByteReader square;
    if (!record.readU32(&w) || !record.readU32(&h)) return decodeError(DecodeStatus::Truncated, "pad record head is cut short");
    if (w != width || h != height) return decodeError(DecodeStatus::Malformed, "channel size differs from the image size");
    if (!record.takeRecord(&square)) return decodeError(DecodeStatus::Truncated, "square record runs past its channel");
    const uint32_t pw = nextPowerOfTwo(width);
    const uint32_t ph = nextPowerOfTwo(height);
    if (pw == width && ph == height) return square_.decode(square, width, height, out);
    const size_t area = size_t(pw) * ph;
    if (padded_.size() < area) padded_.resize(area);
    const DecodeResult result = square_.decode(square, pw, ph, padded_.data());
    if (result.ok()) copyRect(padded_.data(), pw, width, height, 0, 0, out, width, 0, 0);
    return result;
}

}  // namespace bwl
