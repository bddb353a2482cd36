// Volume textures in a real GL context: DDS files uploaded as RGB or RGBA 3D
// textures, one read per name, and texture 0 for what cannot load.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "assets/gl_readback.h"
#include "assets/test_pack.h"
#include "assets/volume_texture_bank.h"
#include "support/gl_test_context.h"

namespace {

// The three channels change differently with x and row, so one pixel's bytes pin both: x 4, row 5
// gives (104, 28, 250).
test::Colour shade(int x, int row) { return {uint8_t(20 * row + x), uint8_t(7 * x), uint8_t(255 - row)}; }

// Each test gets a fresh volume_test directory under the working directory, removed afterwards
// with everything written into it.
class VolumeTextureTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        std::filesystem::create_directories("volume_test");
    }
    void TearDown() override { std::filesystem::remove_all("volume_test"); }

    // A failed write is reported, but the path is still returned and the test goes on.
    static std::string write(const char* name, const std::vector<uint8_t>& bytes) {
        std::string path = std::string("volume_test/") + name;
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
};

TEST_F(VolumeTextureTest, UploadsRgbAndRgbaVolumes) {
    const struct {
        const char* name;
        uint32_t pixelFlags;
        GLenum format;
        int channels;
    } cases[] = {{"RGB.DAT", 0, GL_RGB, 3}, {"RGBA.DAT", test::kDdsAlphaPixels, GL_RGBA, 4}};
    for (const auto& c : cases) {
        // The volume is 5 by 3 by 2, and shade's row runs on across slices, three per slice. So
        // the last row of the second slice is row 5.
        std::string path = write(c.name, test::ddsVolume(5, 3, 2, test::kDdsVolumeFlags, c.pixelFlags, shade));
        GLuint texture = loadDdsVolume(false, path.c_str());
        ASSERT_NE(texture, 0u) << c.name;
        EXPECT_EQ(test::texLevelParameter(GL_TEXTURE_3D, texture, GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH), 2);
        EXPECT_EQ(test::texLevelParameter(GL_TEXTURE_3D, texture, GL_TEXTURE_3D, 0, GL_TEXTURE_INTERNAL_FORMAT),
                  static_cast<int>(c.format))
            << c.name;
        EXPECT_EQ(test::texParameter(GL_TEXTURE_3D, texture, GL_TEXTURE_WRAP_R), GL_REPEAT);
        EXPECT_EQ(test::texParameter(GL_TEXTURE_3D, texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        std::vector<uint8_t> pixels = test::texImage(GL_TEXTURE_3D, texture, GL_TEXTURE_3D, c.format);
        ASSERT_EQ(pixels.size(), 5u * 3 * 2 * c.channels);
        // Last pixel of the last row (row 5, x 4), width 5 with padded rows.
        const uint8_t* last = &pixels[(5 * 5 + 4) * c.channels];
        EXPECT_EQ(last[0], 20 * 5 + 4) << c.name;
        EXPECT_EQ(last[1], 28) << c.name;
        EXPECT_EQ(last[2], 250) << c.name;
        if (c.channels == 4) EXPECT_EQ(last[3], 204);
    }
}

// With mipmaps, an 8-wide volume has levels 8, 4, 2 and 1, so level 3 is 1 wide.
TEST_F(VolumeTextureTest, MipmapsAreBuiltWhenAsked) {
    std::string path = write("MIP.DAT", test::ddsVolume(8, 8, 8, test::kDdsVolumeFlags, 0, shade));
    GLuint texture = loadDdsVolume(true, path.c_str());
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(test::texParameter(GL_TEXTURE_3D, texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(test::texLevelParameter(GL_TEXTURE_3D, texture, GL_TEXTURE_3D, 3, GL_TEXTURE_WIDTH), 1);
}

TEST_F(VolumeTextureTest, UnloadableFilesGiveTextureZero) {
    std::vector<uint8_t> huge = test::ddsVolume(4, 4, 4, test::kDdsVolumeFlags, 0, shade);
    // Patches the header past its 4-byte prefix so the declared volume is far too large. The load
    // must return 0.
    huge[4 + 12] = 0, huge[4 + 13] = 0, huge[4 + 14] = 1;  // width 65536
    huge[4 + 20] = 0, huge[4 + 21] = 0x40;                 // depth 16384: gigabytes
    // Each case must give texture 0: a FourCC pixel format, a single slice without the volume
    // flags, and the oversized header.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"FOURCC.DAT", test::ddsVolume(4, 4, 4, test::kDdsVolumeFlags, test::kDdsFourCc, shade)},
        {"FLAT.DAT", test::ddsVolume(4, 4, 1, 0, 0, shade)},
        {"HUGE.DAT", huge},
    };
    for (const auto& c : cases) EXPECT_EQ(loadDdsVolume(false, write(c.name, c.bytes).c_str()), 0u) << c.name;
    // A path that does not exist also gives 0.
    EXPECT_EQ(loadDdsVolume(false, "volume_test/MISSING.DAT"), 0u);
}

TEST_F(VolumeTextureTest, BankLoadsEachNameOnceAndKeepsFailedRecords) {
    std::filesystem::create_directories("volume_test/GFX");
    write("GFX/NOISE.DAT", test::ddsVolume(4, 4, 4, test::kDdsVolumeFlags, 0, shade));
    VolumeTextureBank bank;
    // Backslash separators are accepted and name the same file as forward slashes.
    int first = bank.load("volume_test\\GFX\\NOISE.DAT");
    ASSERT_GE(first, 0);
    GLuint texture = bank.texture(first);
    EXPECT_NE(texture, 0u) << "backslashes name the same file";
    // The file is deleted before the second load, so a matching index proves the bank answered
    // from its records.
    std::filesystem::remove("volume_test/GFX/NOISE.DAT");
    EXPECT_EQ(bank.load("volume_test\\GFX\\NOISE.DAT"), first) << "the second load is a look-up";
    EXPECT_EQ(bank.texture(first), texture);
    EXPECT_EQ(bank.count(), 1);

    // A failed load still takes a record, here index 1, with texture 0. Binding that record
    // replaces the bound 3D texture with 0.
    int missing = bank.load("volume_test/NONE.DAT");
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(bank.texture(missing), 0u);
    glBindTexture(GL_TEXTURE_3D, texture);
    bank.bind(missing);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_3D, &bound);
    EXPECT_EQ(bound, 0);
    bank.bind(first);
    glGetIntegerv(GL_TEXTURE_BINDING_3D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(texture));
}

}  // namespace
