// Encode -> decode round trips over the shapes and channel sets the encoder
// supports, judged by PSNR against the source, plus the stream properties
// the texture pack relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bwl/bwl_decoder.h"
#include "bwl/bwl_encoder.h"
#include "test_picture.h"

namespace {

// Sums squared byte differences over a's length, so b must be at least as long; identical inputs
// return 99 instead of taking the log of a division by zero. A mean squared error of 65.025 gives
// 10 * log10(65025 / 65.025) = 30, the threshold the tests use.
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return sum == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

// Decodes in the stored channel order: RGB(A) or grey(+alpha).
std::vector<uint8_t> decodeStored(const std::vector<uint8_t>& stream, bwl::BwlHeader* header) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(bwl::readHeader(stream.data(), stream.size(), header).ok());
    bwl::BwlDecoder decoder;
    // Default settings keep the stored layout, and the buffer is sized from the header for that
    // layout.
    std::vector<uint8_t> pixels(decoder.outputByteCountFor(*header));
    const bwl::DecodeResult result = decoder.decode(stream.data(), stream.size(), pixels.data(), pixels.size());
    EXPECT_TRUE(result.ok()) << result.message;
    return pixels;
}

struct Shape {
    int width, height, channels;
};

class RoundTrip : public ::testing::TestWithParam<Shape> {};

TEST_P(RoundTrip, DecodesCloseToTheSource) {
    const Shape s = GetParam();
    const std::vector<uint8_t> source = bwl_tools::makeTestPicture(s.width, s.height, s.channels);
    const std::vector<uint8_t> stream = bwl::encode(source.data(), s.width, s.height, s.channels);
    ASSERT_FALSE(stream.empty());
    bwl::BwlHeader header;
    const std::vector<uint8_t> decoded = decodeStored(stream, &header);
    EXPECT_EQ(header.width, uint32_t(s.width));
    EXPECT_EQ(header.height, uint32_t(s.height));
    // ASSERT, because psnr below indexes decoded by the source's length.
    ASSERT_EQ(decoded.size(), source.size());
    EXPECT_GT(psnr(source, decoded), 30.0);
    // Record heads outweigh the pixels of tiny images; real pictures shrink.
    if (s.width * s.height >= 4096) EXPECT_LT(stream.size(), source.size() / 3);
}

// Besides powers of two, the shapes cover odd sizes, a single pixel, tall and wide pictures, and
// one to four channels.
INSTANTIATE_TEST_SUITE_P(Shapes, RoundTrip,
                         ::testing::Values(Shape{64, 64, 3}, Shape{256, 256, 3}, Shape{512, 512, 3},
                                           Shape{100, 60, 3}, Shape{64, 512, 3}, Shape{512, 128, 3},
                                           Shape{1, 1, 3}, Shape{3, 200, 1}, Shape{128, 128, 1},
                                           Shape{96, 80, 2}, Shape{256, 256, 4}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
                                    std::to_string(info.param.channels);
                         });

TEST(RoundTripStream, ShippedShapeHasTheTextureBankLayout) {
    const std::vector<uint8_t> source = bwl_tools::makeTestPicture(512, 512, 3);
    const std::vector<uint8_t> stream = bwl::encode(source.data(), 512, 512, 3);
    bwl::BwlHeader header;
    ASSERT_TRUE(bwl::readHeader(stream.data(), stream.size(), &header).ok());
    EXPECT_EQ(header.pixelType, 0u);
    EXPECT_EQ(header.flags, 1u);
    bwl::BwlDecoder decoder;
    decoder.setBgrOutput(true);
    decoder.setOutputBitDepth(0);
    // 786432 = 512 * 512 * 3: at depth 0 with BGR output, the RGB stream keeps three bytes per
    // pixel.
    ASSERT_EQ(decoder.outputByteCountFor(header), 786432u);
    std::vector<uint8_t> bgr(786432);
    ASSERT_TRUE(decoder.decode(stream.data(), stream.size(), bgr.data(), bgr.size()).ok());
    // Row 0 is the top of the picture: the dark sky, not the ground.
    std::vector<uint8_t> rgb(bgr.size());
    // Swaps blue and red back so the comparison runs in the source's order.
    for (size_t i = 0; i < bgr.size(); i += 3) {
        rgb[i] = bgr[i + 2];
        rgb[i + 1] = bgr[i + 1];
        rgb[i + 2] = bgr[i];
    }
    EXPECT_GT(psnr(source, rgb), 30.0);
    // bgr[0] is the first pixel's blue and source[2] is its blue in the source; both ends agreeing
    // within 4 shows the first row was not written from the bottom.
    EXPECT_NEAR(bgr[0], source[2], 4);
    EXPECT_NEAR(bgr[2], source[0], 4);
}

TEST(RoundTripStream, QualityTradesSizeForFidelity) {
    const std::vector<uint8_t> source = bwl_tools::makeTestPicture(128, 128, 3);
    const std::vector<uint8_t> low = bwl::encode(source.data(), 128, 128, 3, {0.5f});
    const std::vector<uint8_t> high = bwl::encode(source.data(), 128, 128, 3, {4.0f});
    EXPECT_LT(low.size(), high.size());
    bwl::BwlHeader header;
    // The same header object is reused; decodeStored overwrites it on each call.
    EXPECT_LT(psnr(source, decodeStored(low, &header)), psnr(source, decodeStored(high, &header)));
}

TEST(RoundTripStream, RejectsWhatItCannotEncode) {
    const uint8_t pixel[4] = {};
    // A null source, zero width, five channels and quality 0 each give an empty stream rather than
    // a status.
    EXPECT_TRUE(bwl::encode(nullptr, 1, 1, 3).empty());
    EXPECT_TRUE(bwl::encode(pixel, 0, 1, 3).empty());
    EXPECT_TRUE(bwl::encode(pixel, 1, 1, 5).empty());
    EXPECT_TRUE(bwl::encode(pixel, 1, 1, 3, {0.0f}).empty());
}

}  // namespace
