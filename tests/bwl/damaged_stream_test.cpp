// Damaged and hostile streams: every failure is reported with its own status,
// nothing is written to the destination, and no corruption crashes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bwl/bwl_decoder.h"
#include "bwl/bwl_encoder.h"
#include "bwl/byte_writer.h"
#include "test_picture.h"

namespace {

using bwl::DecodeStatus;
using Bytes = std::vector<uint8_t>;

// Uses a new decoder for every call, so no state carries from one case to the next; dst.size() is
// the capacity the decoder may fill, which is how SmallDestinationIsRefused provokes its status.
bwl::DecodeResult decodeInto(const Bytes& stream, Bytes& dst) {
    bwl::BwlDecoder decoder;
    return decoder.decode(stream.data(), stream.size(), dst.data(), dst.size());
}

// Encodes a one-channel test picture of side x side; the Offset values below hold for side 4.
Bytes greyStream(int side) {
    const Bytes pixels = bwl_tools::makeTestPicture(side, side, 1);
    return bwl::encode(pixels.data(), side, side, 1);
}

// Field offsets in the stream of a 4 x 4 grey image.
enum Offset : size_t {
    kPixelType = 12,
    kWidth = 4,
    kChannelLength = 20,
    kPadWidth = 24,
    kSquareHeight = 40,
    kWaveletMode = 48,
    kTileSide = 56,
    kBandCount = 72,
    // The first band's block head starts here: coefficient count, bit byte count and plane count,
    // 4 bytes apart. These are the same three 32-bit fields that block() writes in the bit-plane
    // test, and the bits follow at kFirstPlaneCount + 4.
    kFirstBandSide = 84,
    kFirstBlockCount = 88,
    kFirstBitBytes = 92,
    kFirstPlaneCount = 96,
};

// Each case overwrites one 32-bit field of a good stream. Two values on one field can expect
// different statuses: bit bytes 3, not a whole number of 32-bit words, is Malformed, while
// 0xFFFFFFFC, far past the stream's end, is Truncated. Likewise 32 planes are refused as
// Malformed, while 31 planes ask for more bits than the block holds.
TEST(DamagedStream, EachFaultHasItsStatus) {
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        DecodeStatus status;
    };
    const Case cases[] = {
        {"magic", 0, 0x12345678, DecodeStatus::NotBwl},
        {"pixel type", kPixelType, 11, DecodeStatus::Unsupported},
        {"zero width", kWidth, 0, DecodeStatus::Malformed},
        {"huge width", kWidth, 0x40000000, DecodeStatus::TooLarge},
        {"channel length", kChannelLength, 0xFFFFFFFF, DecodeStatus::Truncated},
        {"pad width", kPadWidth, 5, DecodeStatus::Malformed},
        {"square height", kSquareHeight, 8, DecodeStatus::Malformed},
        {"wavelet mode", kWaveletMode, 2, DecodeStatus::Unsupported},
        {"band count", kBandCount, 4, DecodeStatus::Malformed},
        {"band side", kFirstBandSide, 2, DecodeStatus::Malformed},
        {"coefficient count", kFirstBlockCount, 3, DecodeStatus::Malformed},
        {"bit bytes", kFirstBitBytes, 0xFFFFFFFC, DecodeStatus::Truncated},
        {"ragged bit bytes", kFirstBitBytes, 3, DecodeStatus::Malformed},
        {"plane count", kFirstPlaneCount, 32, DecodeStatus::Malformed},
        {"planes without bits", kFirstPlaneCount, 31, DecodeStatus::Truncated},
    };
    const Bytes good = greyStream(4);
    for (const Case& c : cases) {
        Bytes stream = good;
        bwl::putU32(stream, c.offset, c.value);
        // Filled with 0xAB so the check below shows that a failed decode left all 16 bytes (4 x 4
        // x 1) untouched.
        Bytes dst(16, 0xAB);
        const bwl::DecodeResult result = decodeInto(stream, dst);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.message;
        EXPECT_EQ(dst, Bytes(16, 0xAB)) << c.name;
    }
}

TEST(DamagedStream, TiledRecordNeedsAUsableTileSide) {
    // 256 x 256 grey: mode 1; a tile side of 1 would never advance the tile
    // loop, one equal to the image side would leave nothing to tile.
    const Bytes good = greyStream(256);
    for (uint32_t tileSide : {0u, 1u, 96u, 256u, 512u}) {
        Bytes stream = good;
        bwl::putU32(stream, kTileSide, tileSide);
        // A full-size destination, so Malformed cannot come from the capacity check.
        Bytes dst(256 * 256);
        EXPECT_EQ(decodeInto(stream, dst).status, DecodeStatus::Malformed) << tileSide;
    }
}

TEST(DamagedStream, RunLongerThanTheBand) {
    // One coefficient, one plane: k = 1 makes the first run 2 long, and a
    // flag 0 asks to skip both.
    Bytes stream = greyStream(1);
    // The offset of the first word of bit data, right after the plane count field.
    const size_t bits = kFirstPlaneCount + 4;
    bwl::putU32(stream, kFirstPlaneCount, 1);
    bwl::putU32(stream, bits, 0x08000000);  // 00001 0 ...
    Bytes dst(1);
    EXPECT_EQ(decodeInto(stream, dst).status, DecodeStatus::Malformed);
}

TEST(DamagedStream, SmallDestinationIsRefused) {
    const Bytes stream = greyStream(8);
    // An 8 x 8 grey picture needs 64 bytes; a buffer one byte short must be refused before any
    // byte is written.
    Bytes dst(63, 0xAB);
    EXPECT_EQ(decodeInto(stream, dst).status, DecodeStatus::DestinationTooSmall);
    EXPECT_EQ(dst, Bytes(63, 0xAB));
}

TEST(DamagedStream, EveryTruncationIsReported) {
    const Bytes pixels = bwl_tools::makeTestPicture(20, 12, 4);
    const Bytes stream = bwl::encode(pixels.data(), 20, 12, 4);
    Bytes dst(20 * 12 * 4);
    ASSERT_TRUE(decodeInto(stream, dst).ok());
    // Every strict prefix, from the empty stream up to one byte short, must fail; the full stream
    // decoding above shows the failure comes from the cut alone.
    for (size_t size = 0; size < stream.size(); ++size) {
        const Bytes cut(stream.begin(), stream.begin() + size);
        EXPECT_FALSE(decodeInto(cut, dst).ok()) << size;
    }
}

TEST(DamagedStream, CorruptedBytesNeverCrash) {
    const Bytes pixels = bwl_tools::makeTestPicture(48, 40, 3);
    const Bytes good = bwl::encode(pixels.data(), 48, 40, 3);
    std::mt19937 random(11);
    Bytes dst(48 * 40 * 3);
    size_t rejected = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        Bytes stream = good;
        // The XOR value is 1 to 255, never 0, so each chosen byte changes. A flip may still leave
        // a stream that decodes, which is why the test only asks for at least one rejection; the
        // main point is that none of the 3000 decodes crashes.
        for (int n = 0; n < 3; ++n) stream[random() % stream.size()] ^= uint8_t(1 + random() % 255);
        rejected += decodeInto(stream, dst).ok() ? 0 : 1;
    }
    EXPECT_GT(rejected, 0u);
}

}  // namespace
