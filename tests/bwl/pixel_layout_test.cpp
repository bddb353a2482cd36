// Output layout rule, byte-order settings and component conversion.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "bwl/bwl_decoder.h"
#include "bwl/pixel_layout.h"

namespace {

using bwl::OutputSettings;

TEST(OutputLayout, RuleTable) {
    // Settings are filled in declaration order; the row comments read them as the BGR flag, the
    // RGB flag, then the output bit depth, with depth 0 keeping the stored depth.
    struct Case {
        uint32_t pixelType;
        OutputSettings settings;
        uint32_t layout;
    };
    const Case cases[] = {
        {0, {true, false, 0}, 3},    // the texture bank: Rgb24 stored, Bgr24 out
        {3, {false, true, 0}, 0},    // rgbOutput flips Bgr24 back
        {2, {false, false, 24}, 0},  // depth 24 drops alpha
        {5, {false, false, 24}, 3},
        {5, {false, true, 24}, 0},
        {0, {false, false, 15}, 8},
        {2, {false, false, 16}, 10},
        {4, {false, false, 16}, 9},
        {10, {false, false, 16}, 10},
        {1, {false, false, 32}, 1},
        {2, {false, false, 32}, 2},
        {2, {true, false, 32}, 4},  // Bgra32 at depth 32 becomes Bgrx32
        {9, {false, true, 32}, 1},
        {6, {true, false, 24}, 6},  // grey keeps its layout
        {7, {false, false, 32}, 7},
        {8, {true, false, 0}, 8},
        {11, {false, false, 24}, 11},
    };
    for (const Case& c : cases) EXPECT_EQ(bwl::outputLayoutFor(c.pixelType, c.settings), c.layout) << c.pixelType;
}

// Turning one flag on clears the other, but turning one off leaves the other as it is, so after
// the last two calls only rgbOutput holds.
TEST(OutputLayout, ByteOrderSettingsClearEachOther) {
    bwl::BwlDecoder decoder;
    decoder.setRgbOutput(true);
    decoder.setBgrOutput(true);
    EXPECT_TRUE(decoder.bgrOutput());
    EXPECT_FALSE(decoder.rgbOutput());
    decoder.setRgbOutput(true);
    decoder.setBgrOutput(false);
    EXPECT_FALSE(decoder.bgrOutput());
    EXPECT_TRUE(decoder.rgbOutput());
}

// Each plane pointer points at one float and the pixel count is 1, so planes[k] is component k of
// the only pixel; c3 defaults to 0.
std::vector<uint8_t> writeOne(bwl::PixelLayout layout, bool transform, float c0, float c1, float c2, float c3 = 0) {
    const float* planes[4] = {&c0, &c1, &c2, &c3};
    std::vector<uint8_t> out(bwl::bytesPerPixel(uint32_t(layout)));
    bwl::writePixels(layout, transform, planes, 1, out.data());
    return out;
}

using Bytes = std::vector<uint8_t>;

// With the transform on and both difference components at 0, all three bytes equal the truncated
// c0: 100.9 becomes 100 rather than 101, 255.7 and 1e30 clamp to 255, -0.7 truncates toward zero,
// and NaN gives 0.
TEST(PixelWriter, TruncatesThenClamps) {
    EXPECT_EQ(writeOne(bwl::PixelLayout::Bgr24, true, 100.9f, 0, 0), (Bytes{100, 100, 100}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Bgr24, true, 255.7f, 0, 0), (Bytes{255, 255, 255}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Bgr24, true, -0.7f, 0, 0), (Bytes{0, 0, 0}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Grey8, true, std::numeric_limits<float>::quiet_NaN(), 0, 0), (Bytes{0}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Grey8, false, 1e30f, 0, 0), (Bytes{255}));
}

TEST(PixelWriter, UndoesTheColourDifferences) {
    // The expected bytes put c0 + c1 = 138 in red and c0 + c2 = 108 in blue, with green at 126;
    // the RGB row holds the same values in the other order, and without the transform the
    // components go out unchanged.
    EXPECT_EQ(writeOne(bwl::PixelLayout::Bgr24, true, 128, 10, -20), (Bytes{108, 126, 138}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Rgb24, true, 128, 10, -20), (Bytes{138, 126, 108}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Rgb24, false, 1, 2, 3), (Bytes{1, 2, 3}));
}

TEST(PixelWriter, LayoutsPackTheSameComponents) {
    // Rgbx32 writes 0 in the fourth byte instead of c3, and GreyAlpha16 takes c0 and c3 and
    // ignores the other two even with the transform on.
    EXPECT_EQ(writeOne(bwl::PixelLayout::Rgbx32, false, 1, 2, 3, 9), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Bgra32, false, 1, 2, 3, 9), (Bytes{3, 2, 1, 9}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::GreyAlpha16, true, 7, 50, 50, 9), (Bytes{7, 9}));
    // The 16-bit layouts store a little-endian word. 0xF81F puts 5-bit red at the top and blue at
    // the bottom, 0x03E0 is green in bits 5 to 9, and 0xFC00 is the alpha bit (set by 200) above
    // red in bits 10 to 14.
    EXPECT_EQ(writeOne(bwl::PixelLayout::Rgb565, false, 255, 0, 255), (Bytes{0x1F, 0xF8}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Rgb555, false, 0, 255, 0), (Bytes{0xE0, 0x03}));
    EXPECT_EQ(writeOne(bwl::PixelLayout::Argb1555, false, 255, 0, 0, 200), (Bytes{0x00, 0xFC}));
}

}  // namespace

// The hand-vectorised writers must write what the portable ones write, on
// ordinary values, on values a hair either side of a whole number and of the
// clamping limits, and on infinities and NaN; 1001 pixels leave a tail that
// no full vector covers. Where the CPU lacks AVX-512 there is nothing to
// compare, and the test says it skipped.
TEST(PixelWriter, InstructionSetsWriteAlike) {
    if (bwl::fastestPixelOps() == bwl::PixelOps::Portable) GTEST_SKIP() << "this CPU has no AVX-512 F and BW";
    std::mt19937 random(13);
    std::uniform_real_distribution<float> ordinary(-300.0f, 600.0f);
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 254.99998f, 255.0f, 255.00002f,
                             0.99999994f, 1.0f, -0.0f, 0.0f, -1e-30f, 127.99999f, 128.0f};
    constexpr size_t kCount = 1001;
    std::vector<float> planes[4];
    for (std::vector<float>& plane : planes) {
        plane.resize(kCount);
        // About one value in four comes from the special list; the rest range from -300 to 600,
        // past both clamping limits.
        for (float& v : plane) v = random() % 4 == 0 ? special[random() % std::size(special)] : ordinary(random);
    }
    const float* const planePointers[4] = {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data()};
    // Walks every layout index, with and without the colour transform, so each pair of writers
    // sees the same 1001 inputs.
    for (uint32_t layout = 0; layout < bwl::kPixelLayoutCount; ++layout) {
        for (bool transform : {false, true}) {
            const size_t size = kCount * bwl::bytesPerPixelOf(layout);
            // Both buffers start zeroed, so a byte that neither writer touches still compares
            // equal.
            Bytes portable(size), fastest(size);
            bwl::writePixels(bwl::PixelLayout(layout), transform, planePointers, kCount, portable.data(),
                             bwl::PixelOps::Portable);
            bwl::writePixels(bwl::PixelLayout(layout), transform, planePointers, kCount, fastest.data(),
                             bwl::PixelOps::Avx512);
            EXPECT_EQ(portable, fastest) << layout << " " << transform;
        }
    }
}
