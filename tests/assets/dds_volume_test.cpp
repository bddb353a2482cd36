// DDS volume parsing without GL: pixel layouts, row padding, refused files,
// and files shorter than their header says.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/dds_volume.h"
#include "assets/test_pack.h"

namespace {

// Colours each pixel by its column and by its row counted on through all slices, so a pixel that
// lands in the wrong row, column or channel shows; row 1, x 2 gives 12, 101, 202.
test::Colour rowColour(int x, int row) { return {uint8_t(10 * row + x), uint8_t(100 + row), uint8_t(200 + x)}; }

dds::Volume parse(const std::vector<uint8_t>& bytes) { return dds::parseVolume(bytes.data(), bytes.size()); }

TEST(DdsVolumeTest, ConvertsBgrRowsToTightRgbAndDropsPadding) {
    // Width 5 at 3 bytes per pixel: rows of 16 bytes, 15 kept.
    dds::Volume v = parse(test::ddsVolume(5, 2, 3, test::kDdsVolumeFlags, 0, rowColour));
    // The parser's own reason is printed when it refuses the file.
    ASSERT_TRUE(v.ok()) << v.problem;
    EXPECT_EQ(v.width, 5u);
    EXPECT_EQ(v.height, 2u);
    EXPECT_EQ(v.depth, 3u);
    EXPECT_EQ(v.bytesPerPixel, 3);
    // A volume 5 wide, 2 high and 3 deep at 3 bytes a pixel gives 90 bytes, with no padding left
    // between rows.
    ASSERT_EQ(v.pixels.size(), 5u * 2 * 3 * 3);
    // Rows run on across slices: row 2 is the first row of the second slice.
    for (int row = 0; row < 6; ++row) {
        for (int x = 0; x < 5; ++x) {
            const uint8_t* p = &v.pixels[(row * 5 + x) * 3];
            test::Colour c = rowColour(x, row);
            ASSERT_EQ(p[0], c.r) << row << "," << x;
            ASSERT_EQ(p[1], c.g);
            ASSERT_EQ(p[2], c.b);
        }
    }
}

TEST(DdsVolumeTest, AlphaPixelsGiveRgba) {
    dds::Volume v = parse(test::ddsVolume(3, 1, 2, test::kDdsVolumeFlags, test::kDdsAlphaPixels, rowColour));
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.bytesPerPixel, 4);
    ASSERT_EQ(v.pixels.size(), 3u * 1 * 2 * 4);
    // The second slice starts after 3 pixels of 4 bytes, at byte 12, and its row index 1 gives red
    // 10, green 101 and blue 200.
    const uint8_t firstPixelOfSecondSlice[] = {10, 101, 200, 200};
    EXPECT_EQ(0, std::memcmp(&v.pixels[12], firstPixelOfSecondSlice, 4));
}

TEST(DdsVolumeTest, RefusesWhatIsNotAnUncompressedVolume) {
    std::vector<uint8_t> good = test::ddsVolume(4, 4, 4, test::kDdsVolumeFlags, 0, rowColour);
    std::vector<uint8_t> badMagic = good;
    badMagic[3] = 'X';
    std::vector<uint8_t> huge = good;
    huge[4 + 20] = 0xff, huge[4 + 21] = 0xff, huge[4 + 22] = 0xff;  // depth of 16 million slices
    std::vector<uint8_t> wideEmpty = good;
    wideEmpty[4 + 15] = 0xff;                                        // 4 billion pixels a row...
    wideEmpty[4 + 20] = 0;                                           // ...and no slices
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"four-character code", test::ddsVolume(4, 4, 4, test::kDdsVolumeFlags, test::kDdsFourCc, rowColour)},
        {"plain 2D", test::ddsVolume(4, 4, 1, 0, 0, rowColour)},
        {"wrong magic", badMagic},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"empty", {}},
        {"gigabytes asked of a small file", huge},
        {"a gigabyte row buffer for no rows", wideEmpty},
    };
    // A refused file must come back with no pixels, not with a partly filled buffer.
    for (const auto& c : cases) {
        dds::Volume v = parse(c.bytes);
        EXPECT_FALSE(v.ok()) << c.what;
        EXPECT_TRUE(v.pixels.empty()) << c.what;
    }
}

TEST(DdsVolumeTest, ShortFileRepeatsTheLastRowAndStartsFromBlack) {
    std::vector<uint8_t> full = test::ddsVolume(4, 2, 2, test::kDdsVolumeFlags, 0, rowColour);
    // 4 magic bytes plus a 124-byte header; a row is 4 pixels of 3 bytes, so 12 bytes.
    const size_t header = 4 + 124, row = 12;
    // Only two of the four declared rows (two per slice, two slices) are kept.
    std::vector<uint8_t> twoRows(full.begin(), full.begin() + header + 2 * row);
    dds::Volume v = parse(twoRows);
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.declaredBytes, 4u * row);
    EXPECT_EQ(v.missingBytes, 2u * row) << "the shortfall is told, for the one line that reports it";
    EXPECT_EQ(parse(full).missingBytes, 0u);
    ASSERT_EQ(v.pixels.size(), 4u * 2 * 2 * 3);
    // Rows 2 and 3, the whole second slice, are copies of row 1, the last row read.
    for (int missing = 2; missing < 4; ++missing)
        EXPECT_EQ(0, std::memcmp(&v.pixels[missing * 12], &v.pixels[1 * 12], 12)) << "row " << missing;

    // With no row read there is nothing to repeat, so every byte stays zero.
    dds::Volume noRows = parse(std::vector<uint8_t>(full.begin(), full.begin() + header));
    ASSERT_TRUE(noRows.ok());
    for (uint8_t b : noRows.pixels) ASSERT_EQ(b, 0);

    // Half a row: the first half is new, the rest keeps what the buffer held.
    dds::Volume halfRow = parse(std::vector<uint8_t>(full.begin(), full.begin() + header + 6));
    ASSERT_TRUE(halfRow.ok());
    EXPECT_EQ(halfRow.pixels[0], rowColour(0, 0).r);
    // Six bytes cover two pixels, so byte 6 belongs to the third pixel, which was never read and
    // is still zero.
    EXPECT_EQ(halfRow.pixels[6], 0);
}

}  // namespace
