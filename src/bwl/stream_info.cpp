// Structure walk for `bwl info`.
#include "bwl/stream_info.h"

#include "bwl/byte_reader.h"
#include "bwl/plane_geometry.h"

namespace bwl {
namespace {

// Wraps the Truncated status so each cut-short read below gives only its message.
DecodeResult truncated(const char* what) { return decodeError(DecodeStatus::Truncated, what); }

// Reads a band head and takes the whole coefficient block of `length` bytes, which moves `reader`
// past it. Only the first three fields of the block are read, so no coefficient is decoded. The
// side is stored as read and not checked against any expected side.
DecodeResult readBandHead(ByteReader& reader, BandInfo* band) {
    uint32_t length = 0;
    ByteReader block;
    if (!reader.readU32(&length) || !reader.readF32(&band->scale) || !reader.readU32(&band->side) ||
        !reader.take(length, &block))
        return truncated("band record is cut short");
    if (!block.readU32(&band->count) || !block.readU32(&band->bitBytes) || !block.readU32(&band->planeCount))
        return truncated("coefficient block head is cut short");
    return decodeOk();
}

// The scale, side and band-byte total of the pyramid head are read only to move past them. The
// stored band count alone sets how many band heads follow, and they are kept in stream order.
DecodeResult describePyramid(ByteReader& reader, WaveletInfo* info) {
    float baseScale = 0;
    uint32_t side = 0, bandBytes = 0, bandCount = 0;
    if (!reader.readF32(&baseScale) || !reader.readU32(&side) || !reader.readU32(&bandBytes) ||
        !reader.readU32(&bandCount))
        return truncated("pyramid head is cut short");
    for (uint32_t n = 0; n < bandCount; ++n) {
        BandInfo band;
        const DecodeResult result = readBandHead(reader, &band);
        if (!result.ok()) return result;
        info->bands.push_back(band);
    }
    return decodeOk();
}

// Tile bands follow the base pyramid, one level per doubling from the tile side up to the image
// side.
DecodeResult describeTiledLevels(ByteReader& reader, WaveletInfo* info) {
    const uint32_t t = info->tileSide;
    if (!isPowerOfTwo(t) || t < 2 || t >= info->side)
        return decodeError(DecodeStatus::Malformed, "tile side is not a power of two from 2 below the image side");
    // Example with side 512 and t 128: cur 128 gives level side 256 with (256/128)^2 = 4 tiles,
    // and cur 256 gives side 512 with 16 tiles. That is 20 band heads in all.
    for (uint32_t cur = t; cur < info->side; cur *= 2) {
        LevelInfo level;
        level.side = 2 * cur;
        level.tiles = (2 * cur / t) * (2 * cur / t);
        for (uint32_t n = 0; n < level.tiles; ++n) {
            BandInfo band;
            const DecodeResult result = readBandHead(reader, &band);
            if (!result.ok()) return result;
            if (n == 0) level.scale = band.scale;
            // The sum is kept in 64 bits because a level may hold many tiles.
            level.bitBytes += band.bitBytes;
            level.maxPlanes = band.planeCount > level.maxPlanes ? band.planeCount : level.maxPlanes;
        }
        info->levels.push_back(level);
    }
    return decodeOk();
}

// recordBytes counts what follows the record's length prefix. A tiled record holds a full pyramid
// of the tile side first, so both modes walk it.
DecodeResult describeWavelet(ByteReader& square, WaveletInfo* info) {
    ByteReader reader;
    if (!square.takeRecord(&reader)) return truncated("square tile runs past its record");
    info->recordBytes = uint32_t(reader.remaining());
    if (!reader.readU32(&info->mode) || !reader.readU32(&info->side) || !reader.readU32(&info->tileSide))
        return truncated("wavelet record head is cut short");
    if (info->mode != kModePyramid && info->mode != kModeTiled)
        return decodeError(DecodeStatus::Unsupported, "unknown wavelet mode");
    if (!isPowerOfTwo(info->side) || info->side > kMaxSide)
        return decodeError(DecodeStatus::Malformed, "wavelet side is not a power of two up to 16384");
    const DecodeResult result = describePyramid(reader, info);
    if (!result.ok() || info->mode == kModePyramid) return result;
    return describeTiledLevels(reader, info);
}

DecodeResult describeChannel(ByteReader& stream, ChannelInfo* channel) {
    ByteReader record, square;
    if (!stream.takeRecord(&record)) return truncated("channel record runs past the stream");
    channel->recordBytes = uint32_t(record.remaining());
    if (!record.readU32(&channel->width) || !record.readU32(&channel->height) || !record.takeRecord(&square) ||
        !square.readU32(&channel->squareWidth) || !square.readU32(&channel->squareHeight))
        return truncated("pad or square record is cut short");
    const uint32_t w = channel->squareWidth, h = channel->squareHeight;
    if (!isPowerOfTwo(w) || !isPowerOfTwo(h) || w > kMaxSide || h > kMaxSide)
        return decodeError(DecodeStatus::Malformed, "square record sides are not powers of two up to 16384");
    // Example with 64 x 512: a is doubled and b halved once to get {128, 256}, so there are 2
    // square tiles. For 64 x 256 it gives {128, 128}, so 1 tile.
    const TileSides sides = w < h ? squareTileSides(w, h) : squareTileSides(h, w);
    const uint32_t tiles = w == h ? 1 : sides.longSide / sides.side;
    for (uint32_t n = 0; n < tiles; ++n) {
        // The entry is added before its walk, so a tile that fails stays in the list with whatever
        // it had read.
        WaveletInfo& tile = channel->tiles.emplace_back();
        const DecodeResult result = describeWavelet(square, &tile);
        if (!result.ok()) return result;
    }
    return decodeOk();
}

}  // namespace

DecodeResult describeStream(const uint8_t* stream, size_t streamSize, StreamInfo* info) {
    DecodeResult result = readHeader(stream, streamSize, &info->header);
    if (!result.ok()) return result;
    ByteReader reader(stream + kHeaderBytes, streamSize - kHeaderBytes);
    const ChannelList stored = channelsOf(PixelLayout(info->header.pixelType));
    // The walk stops at the first failing channel, but that channel's entry is kept.
    for (uint32_t n = 0; n < stored.count && result.ok(); ++n) {
        ChannelInfo& channel = info->channels.emplace_back();
        channel.channel = stored.index[n];
        result = describeChannel(reader, &channel);
    }
    // This is set on failure too. It counts only consumed bytes, so any bytes after the last
    // record are left out.
    info->bytesUsed = streamSize - reader.remaining();
    return result;
}

}  // namespace bwl
