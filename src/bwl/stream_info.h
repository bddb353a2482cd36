// A structural walk over a BWL stream for tools: header, channel records,
// square tiles, wavelet records and band heads with their sizes, without
// decoding any coefficient. Every read is bounded like the decoder's.
// Depends on: bwl/bwl_decoder.h (header), bwl/byte_reader.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bwl/bwl_decoder.h"

namespace bwl {

struct BandInfo {
    uint32_t side = 0;
    float scale = 0;
    uint32_t count = 0;
    uint32_t bitBytes = 0;
    uint32_t planeCount = 0;
};

// The tile bands of one level of a mode-1 record.
struct LevelInfo {
    uint32_t side = 0;  // of the level they build
    uint32_t tiles = 0;
    float scale = 0;     // of the first tile band
    uint64_t bitBytes = 0;
    uint32_t maxPlanes = 0;
};

struct WaveletInfo {
    uint32_t recordBytes = 0;
    uint32_t mode = 0;
    uint32_t side = 0;
    uint32_t tileSide = 0;
    std::vector<BandInfo> bands;    // the (base) pyramid, coarsest first
    std::vector<LevelInfo> levels;  // mode 1 only
};

struct ChannelInfo {
    uint32_t channel = 0;
    uint32_t recordBytes = 0;
    uint32_t width = 0, height = 0;
    uint32_t squareWidth = 0, squareHeight = 0;
    std::vector<WaveletInfo> tiles;
};

struct StreamInfo {
    BwlHeader header;
    std::vector<ChannelInfo> channels;
    size_t bytesUsed = 0;  // header and channel records
};

DecodeResult describeStream(const uint8_t* stream, size_t streamSize, StreamInfo* info);

}  // namespace bwl
