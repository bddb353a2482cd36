// BWL format constants, limits and the decode result shared by the decoder,
// the encoder and the tools. The byte layout is described in bwl/bwl_decoder.h.
// Depends on: nothing.
#pragma once
#include <cstdint>

namespace bwl {

inline constexpr uint32_t kMagic = 0x504C5742;  // "BWLP" read as a little-endian u32
inline constexpr uint32_t kHeaderBytes = 20;
inline constexpr uint32_t kFlagColourTransform = 1;  // flags bit 0

// Largest width or height we accept; keeps every size product far from overflow.
inline constexpr uint32_t kMaxSide = 16384;

// Wavelet record modes.
inline constexpr uint32_t kModePyramid = 0;
inline constexpr uint32_t kModeTiled = 1;

// The numbering of the header's pixelType and of the layouts decode writes.
enum class PixelLayout : uint32_t {
    Rgb24 = 0,
    Rgbx32 = 1,
    Rgba32 = 2,
    Bgr24 = 3,
    Bgrx32 = 4,
    Bgra32 = 5,
    Grey8 = 6,
    GreyAlpha16 = 7,
    Rgb555 = 8,
    Rgb565 = 9,
    Argb1555 = 10,
};
inline constexpr uint32_t kPixelLayoutCount = 11;

inline constexpr uint32_t kChannelCount = 4;  // 0-2 colour (or grey in 0), 3 alpha

// Bytes one pixel of a layout takes (layout < kPixelLayoutCount).
constexpr uint32_t bytesPerPixelOf(uint32_t layout) {
    constexpr uint32_t sizes[kPixelLayoutCount] = {3, 4, 4, 3, 4, 4, 1, 2, 2, 2, 2};
    return sizes[layout];
}

// The channel records a pixelType stores, in stream order; also the ones a
// layout reads.
struct ChannelList {
    uint32_t count;
    uint32_t index[4];
};
constexpr ChannelList channelsOf(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Rgba32:
    case PixelLayout::Bgra32:
    case PixelLayout::Argb1555:
        return {4, {0, 1, 2, 3}};
    case PixelLayout::Grey8:
        return {1, {0}};
    case PixelLayout::GreyAlpha16:
        return {2, {0, 3}};
    default:
        return {3, {0, 1, 2}};
    }
}

enum class DecodeStatus {
    Ok,
    NotBwl,               // no "BWLP" magic
    Truncated,            // a record or field runs past the bytes given
    Unsupported,          // unknown pixel type or wavelet mode
    Malformed,            // sizes or codes that contradict the format
    TooLarge,             // a side beyond kMaxSide
    DestinationTooSmall,  // the caller's buffer cannot hold the pixels
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Ok;
    const char* message = "ok";

    bool ok() const { return status == DecodeStatus::Ok; }
};

inline DecodeResult decodeOk() { return {}; }
inline DecodeResult decodeError(DecodeStatus status, const char* message) { return {status, message}; }

}  // namespace bwl
