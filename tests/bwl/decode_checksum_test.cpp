// Bit-exactness guard: decodes encoded test pictures of several shapes,
// channel sets, qualities and output layouts and compares a hash of every
// output byte (and of the raw float planes of a channel) with values recorded
// from the reference decoder. Any change of arithmetic order, rounding or
// coefficient placement shows up here even where the PSNR would not move.
// The streams come from our own encoder, so a deliberate encoder change
// means recording new values.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bwl/bwl_decoder.h"
#include "bwl/bwl_encoder.h"
#include "bwl/byte_reader.h"
#include "bwl/channel_layers.h"
#include "test_picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// FNV-1a over bytes: cheap, and any changed byte changes it.
uint64_t fnv1a(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

enum class Order { Stored, Bgr, Rgb };

struct Case {
    const char* name;
    int width, height, channels;
    float quality;
    Order order;
    uint32_t depth;
    uint64_t hash;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Bytes encodePicture(const Case& c) {
    const Bytes source = bwl_tools::makeTestPicture(c.width, c.height, c.channels);
    return bwl::encode(source.data(), c.width, c.height, c.channels, {c.quality});
}

class DecodeChecksum : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeChecksum, OutputBytesMatchTheReference) {
    const Case& c = GetParam();
    const Bytes stream = encodePicture(c);
    bwl::BwlHeader header;
    ASSERT_TRUE(bwl::readHeader(stream.data(), stream.size(), &header).ok());
    bwl::BwlDecoder decoder;
    if (c.order == Order::Bgr) decoder.setBgrOutput(true);
    if (c.order == Order::Rgb) decoder.setRgbOutput(true);
    decoder.setOutputBitDepth(c.depth);
    Bytes pixels(decoder.outputByteCountFor(header));
    const bwl::DecodeResult result = decoder.decode(stream.data(), stream.size(), pixels.data(), pixels.size());
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(fnv1a(pixels.data(), pixels.size()), c.hash) << std::hex << fnv1a(pixels.data(), pixels.size());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DecodeChecksum,
    ::testing::Values(Case{"Bank512", 512, 512, 3, 1.0f, Order::Bgr, 0, 0x6fa22919163a54c8ull},
                      Case{"Bank256", 256, 256, 3, 1.0f, Order::Bgr, 0, 0x258dd5f154ff908dull},
                      Case{"Bank64", 64, 64, 3, 1.0f, Order::Bgr, 0, 0x6d640c1030e0c2abull},
                      Case{"FineRgba", 256, 256, 4, 8.0f, Order::Stored, 0, 0x122f9ec07a388262ull},
                      Case{"CoarseRgb", 512, 512, 3, 0.25f, Order::Rgb, 32, 0x5a9a39b7fb00e276ull},
                      Case{"HugeCoefficients", 128, 128, 3, 1.0e7f, Order::Stored, 0, 0xcb138ed1f6f170acull},
                      Case{"PaddedGrey", 100, 60, 1, 1.0f, Order::Stored, 0, 0xcfd05bd970002c58ull},
                      Case{"TallTiles", 64, 512, 3, 1.0f, Order::Bgr, 0, 0xe7a05bd096d1bfdaull},
                      Case{"WideGreyAlpha", 512, 128, 2, 1.0f, Order::Stored, 0, 0x6e70fa40d206c1f6ull},
                      Case{"Packed565", 96, 80, 3, 1.0f, Order::Stored, 16, 0x73cca16b4cf8506full}),
    [](const auto& info) { return std::string(info.param.name); });

// One decoder for a large, a small and the large picture again: reused
// buffers must not leak anything into a later picture.
TEST(DecodeChecksumReuse, SecondDecodeByTheSameDecoderIsIdentical) {
    const Bytes big = encodePicture({"", 512, 512, 3, 1.0f, Order::Bgr, 0, 0});
    const Bytes small = encodePicture({"", 64, 64, 3, 1.0f, Order::Bgr, 0, 0});
    bwl::BwlDecoder decoder;
    decoder.setBgrOutput(true);
    Bytes first(512 * 512 * 3), scratch(64 * 64 * 3), second(512 * 512 * 3);
    ASSERT_TRUE(decoder.decode(big.data(), big.size(), first.data(), first.size()).ok());
    ASSERT_TRUE(decoder.decode(small.data(), small.size(), scratch.data(), scratch.size()).ok());
    ASSERT_TRUE(decoder.decode(big.data(), big.size(), second.data(), second.size()).ok());
    EXPECT_EQ(first, second);
}

// Decoders made one after another take over each other's buffers; two alive
// at once must not share them.
TEST(DecodeChecksumReuse, DecodersMadeInTurnOrSideBySideAgree) {
    const Bytes big = encodePicture({"", 512, 512, 3, 1.0f, Order::Bgr, 0, 0});
    const Bytes small = encodePicture({"", 64, 64, 3, 1.0f, Order::Bgr, 0, 0});
    const auto decodeFresh = [](const Bytes& stream, size_t size) {
        bwl::BwlDecoder decoder;
        decoder.setBgrOutput(true);
        Bytes pixels(size);
        EXPECT_TRUE(decoder.decode(stream.data(), stream.size(), pixels.data(), pixels.size()).ok());
        return pixels;
    };
    const Bytes first = decodeFresh(big, 512 * 512 * 3);
    EXPECT_EQ(fnv1a(first.data(), first.size()), 0x6fa22919163a54c8ull);
    const Bytes smallPixels = decodeFresh(small, 64 * 64 * 3);
    EXPECT_EQ(decodeFresh(big, 512 * 512 * 3), first);

    bwl::BwlDecoder one, two;
    one.setBgrOutput(true);
    two.setBgrOutput(true);
    Bytes a(512 * 512 * 3), b(64 * 64 * 3), c(512 * 512 * 3);
    ASSERT_TRUE(one.decode(big.data(), big.size(), a.data(), a.size()).ok());
    ASSERT_TRUE(two.decode(small.data(), small.size(), b.data(), b.size()).ok());
    ASSERT_TRUE(one.decode(big.data(), big.size(), c.data(), c.size()).ok());
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, smallPixels);
    EXPECT_EQ(c, first);
}

// Bytes truncate the floats; the planes themselves show a change of one ulp.
TEST(DecodeChecksumPlanes, LumaPlaneFloatsMatchTheReference) {
    const Bytes stream = encodePicture({"", 512, 512, 3, 1.0f, Order::Bgr, 0, 0});
    bwl::ByteReader reader(stream.data() + bwl::kHeaderBytes, stream.size() - bwl::kHeaderBytes);
    bwl::ByteReader luma;
    ASSERT_TRUE(reader.takeRecord(&luma));
    bwl::PadLayer layer;
    std::vector<float> plane(512 * 512);
    ASSERT_TRUE(layer.decode(luma, 512, 512, plane.data()).ok());
    const uint64_t hash = fnv1a(plane.data(), plane.size() * sizeof(float));
    EXPECT_EQ(hash, 0xcbd81b3307ed13afull) << std::hex << hash;
}

}  // namespace
