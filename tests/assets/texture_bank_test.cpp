// The texture bank over small packs in a real GL context: registration and
// indices, uploads read back from GL, the cube map, alpha modes, grey copies,
// the loading-screen frame, log.txt, and damaged packs.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstring>

#include "assets/gl_readback.h"
#include "assets/test_pack.h"
#include "assets/texture_bank.h"
#include "support/gl_test_context.h"

namespace {

using test::Colour;
using test::PackEntrySpec;
using test::plainEntry;

// Globals, because the bank's hook is a plain function pointer (see savedHook_) that cannot
// capture test state.
int loadingFramesShown = 0;
int namesAtLoadingFrame = -1;
void recordLoadingFrame() {
    ++loadingFramesShown;
    // Records how many names the bank held when the hook fired, which shows how far loading had
    // got.
    namesAtLoadingFrame = textureBank.count();
}

class TextureBankTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        // Bank GL names are fixed (2000 + index): start each test without
        // the images an earlier test left under them.
        for (GLuint name = 2000; name < 2000 + TextureBank::kCapacity; ++name) glDeleteTextures(1, &name);
        loadingFramesShown = 0;
        namesAtLoadingFrame = -1;
        // Saves the real hook and installs recordLoadingFrame; TearDown puts it back.
        savedHook_ = textureBank.loadingPictureReady;
        textureBank.loadingPictureReady = recordLoadingFrame;
        // Loading writes log.txt where it runs; other tests' renders write
        // theirs into the run folder at the same time, so work apart.
        runDir_ = std::filesystem::current_path();
        ownDir_ = std::filesystem::temp_directory_path() / ("texture_bank_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(ownDir_);
        // The working directory changes here, and TearDown returns to the run folder before it
        // removes this one.
        std::filesystem::current_path(ownDir_);
    }
    void TearDown() override {
        textureBank.loadingPictureReady = savedHook_;
        std::filesystem::current_path(runDir_);
        std::filesystem::remove_all(ownDir_);
    }

    void load(const std::vector<PackEntrySpec>& entries) { loadBytes(test::buildPack(entries)); }
    void loadBytes(const std::vector<uint8_t>& pack) {
        // The pack bytes are kept in the fixture, so the pointer handed to loadPackBytes stays
        // valid for the rest of the test.
        pack_ = pack;
        // Resets the bank first, so every load starts from index 0.
        textureBank.reset();
        textureBank.loadPackBytes(pack_.data(), pack_.size());
    }

    // GL reports width 0 for a level with no image, and the tests use that to mean "not uploaded".
    static int glWidth(int index, int level = 0) {
        return test::texLevelParameter(GL_TEXTURE_2D, textureBank.glName(index), GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH);
    }
    static std::vector<uint8_t> image(int index, GLenum format) {
        return test::texImage(GL_TEXTURE_2D, textureBank.glName(index), GL_TEXTURE_2D, format);
    }

private:
    std::vector<uint8_t> pack_;
    void (*savedHook_)() = nullptr;
    std::filesystem::path runDir_, ownDir_;
};

TEST_F(TextureBankTest, RegistersEntriesInPackOrderAndUploadsTheirImages) {
    auto topRed = [](int, int y) { return y == 0 ? Colour{255, 0, 0} : Colour{0, 0, 255}; };
    PackEntrySpec odd;
    odd.name = "ODD.BMP";
    // A 5x3 picture whose top row is red and the rest blue; its width of 5 makes every BMP row
    // carry one padding byte.
    odd.payload = test::bmpPayload(5, 3, topRed);
    PackEntrySpec bwl;
    bwl.name = "B.BWL";
    bwl.payload = test::bwlPayload(16, 8, [](int, int y) { return y < 4 ? Colour{250, 250, 0} : Colour{0, 0, 0}; });
    load({plainEntry("A.BMP", 4, 4, {1, 2, 3}), bwl, odd});

    ASSERT_EQ(textureBank.count(), 3);
    EXPECT_EQ(textureBank.find("A.BMP"), 0);
    EXPECT_EQ(textureBank.find("B.BWL"), 1);
    EXPECT_EQ(textureBank.find("ODD.BMP"), 2);
    EXPECT_EQ(textureBank.find("odd.bmp"), -1);
    EXPECT_EQ(textureBank.find("MISSING.BMP"), -1);
    EXPECT_EQ(textureBank.glName(2), 2002u);
    EXPECT_EQ(textureBank.width(1), 16);
    EXPECT_EQ(textureBank.height(1), 8);
    EXPECT_EQ(glWidth(1), 16);
    EXPECT_EQ(textureBank.alphaMode(0), 255);

    // BMP rows arrive bottom first: GL row 0 is the picture's last row.
    std::vector<uint8_t> rgb = image(2, GL_RGB);
    // Reading back with alignment 1 gives 3 rows of 15 bytes, with the file's row padding removed.
    ASSERT_EQ(rgb.size(), 5u * 3 * 3);
    // GL row 0 is the picture's bottom row, which is blue.
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[2], 255);
    // GL row 2 starts at 2*15 = 30 and is the picture's red top row. Pixel 4 is its last pixel,
    // and it comes out right only if each row's padding byte was skipped.
    const uint8_t* topRow = &rgb[2 * 5 * 3];
    EXPECT_EQ(topRow[4 * 3 + 0], 255) << "odd widths stay straight";
    EXPECT_EQ(topRow[4 * 3 + 2], 0);
    // BWL rows arrive top first: GL row 0 is the picture's first row.
    std::vector<uint8_t> fromBwl = image(1, GL_RGB);
    // BWL texels are compared within 12, not exactly. Row 0 is yellow and row 7 (offset 7*16*3) is
    // black.
    EXPECT_NEAR(fromBwl[0], 250, 12);
    EXPECT_NEAR(fromBwl[2], 0, 12);
    EXPECT_NEAR(fromBwl[7 * 16 * 3], 0, 12);
    // Name 2000 is entry 0, which has no mipmaps, so it gets plain linear minification.
    EXPECT_EQ(test::texParameter(GL_TEXTURE_2D, 2000, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST_F(TextureBankTest, DuplicateNamesReuseTheirSlotAndLaterAddsAppend) {
    load({plainEntry("X.BMP", 4, 4, {255, 0, 0}), plainEntry("Y.BMP", 4, 4, {0, 0, 255}),
          plainEntry("X.BMP", 8, 8, {0, 255, 0})});
    ASSERT_EQ(textureBank.count(), 2);
    EXPECT_EQ(textureBank.find("X.BMP"), 0);
    EXPECT_EQ(glWidth(0), 8) << "the later payload is uploaded into the existing texture";
    EXPECT_EQ(image(0, GL_RGB)[1], 255);

    // add gives a new name the next index, with the alpha mode it is given and no image; an
    // existing name is left unchanged; and even the empty name is registered.
    textureBank.add("SHIP.BMP", 0, 0);
    textureBank.add("X.BMP", 0, 0);
    textureBank.add("", 0, 0);
    EXPECT_EQ(textureBank.count(), 4);
    EXPECT_EQ(textureBank.find("SHIP.BMP"), 2);
    EXPECT_EQ(textureBank.glName(2), 2002u);
    EXPECT_EQ(textureBank.alphaMode(2), 0);
    EXPECT_EQ(textureBank.alphaMode(0), 255) << "a name already present is left as it is";
    EXPECT_EQ(textureBank.find(""), 3);
    EXPECT_EQ(glWidth(2), 0) << "an added name has no image";
}

TEST_F(TextureBankTest, AddRefusesOverlongNamesAndNamesBeyondCapacity) {
    textureBank.reset();
    // A 100-character name is refused and 99 characters are accepted.
    textureBank.add(std::string(100, 'N').c_str(), 255, 0);
    EXPECT_EQ(textureBank.count(), 0);
    textureBank.add(std::string(99, 'N').c_str(), 255, 0);
    EXPECT_EQ(textureBank.count(), 1);
    // Adds T1 to T502 on top of the one name. T499 lands at index 499, and T500 and beyond are
    // refused, so the count stops at the capacity.
    for (int i = 1; i < 503; ++i) textureBank.add(("T" + std::to_string(i)).c_str(), 255, 0);
    EXPECT_EQ(textureBank.count(), TextureBank::kCapacity);
    EXPECT_EQ(textureBank.find("T499"), 499);
    EXPECT_EQ(textureBank.find("T500"), -1);
}

TEST_F(TextureBankTest, SixEntriesFromTypeElevenBecomeTheCubeMapFaces) {
    const Colour faces[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    std::vector<PackEntrySpec> entries = {plainEntry("BEFORE.BMP", 4, 4, {9, 9, 9})};
    const char* names[6] = {"SKYRT.BMP", "SKYLF.BMP", "SKYDN.BMP", "SKYUP.BMP", "SKYBK.BMP", "SKYFR.BMP"};
    for (int f = 0; f < 6; ++f) entries.push_back(plainEntry(names[f], 8, 8, faces[f]));
    // Type 11 on the first sky entry, index 1, turns it and the next five entries into the faces,
    // in the order +X, -X, -Y, +Y, +Z, -Z... taken as GL_TEXTURE_CUBE_MAP_POSITIVE_X + f.
    entries[1].type = 11;
    entries.push_back(plainEntry("AFTER.BMP", 4, 4, {7, 7, 7}));
    load(entries);

    GLuint cube = textureBank.cubeMap();
    ASSERT_NE(cube, 0u);
    GLuint generated = 0;
    glGenTextures(1, &generated);
    // Neither the cube map's name nor a freshly generated name may fall in the bank's fixed range
    // from 2000 to 2000 + kCapacity.
    for (GLuint name : {cube, generated})
        EXPECT_TRUE(name < 2000 || name >= 2000 + TextureBank::kCapacity) << name << " is a bank texture's name";
    glDeleteTextures(1, &generated);
    for (int f = 0; f < 6; ++f) {
        std::vector<uint8_t> rgb = test::texImage(GL_TEXTURE_CUBE_MAP, cube, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, GL_RGB);
        ASSERT_EQ(rgb.size(), 8u * 8 * 3) << names[f];
        EXPECT_EQ(rgb[0], faces[f].r) << names[f];
        EXPECT_EQ(rgb[1], faces[f].g) << names[f];
        EXPECT_EQ(rgb[2], faces[f].b) << names[f];
        // For an 8x8 face, level 3 is 1x1, so it exists only if the full chain was built.
        EXPECT_GT(test::texLevelParameter(GL_TEXTURE_CUBE_MAP, cube, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 3,
                                          GL_TEXTURE_WIDTH), 0) << "faces always get mipmaps";
        EXPECT_EQ(glWidth(1 + f), 0) << "the face's own 2D texture has no image";
        EXPECT_EQ(textureBank.find(names[f]), 1 + f);
    }
    EXPECT_EQ(test::texParameter(GL_TEXTURE_CUBE_MAP, cube, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(test::texParameter(GL_TEXTURE_CUBE_MAP, cube, GL_TEXTURE_WRAP_R), GL_CLAMP_TO_EDGE);
    // Building the cube map must not leave GL_TEXTURE_CUBE_MAP enabled.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_EQ(glWidth(7), 4) << "the entry after the sixth face is an ordinary 2D texture";
    EXPECT_EQ(image(7, GL_RGB)[0], 7);
}

TEST_F(TextureBankTest, AlphaFlagsChooseTheReaderAndTheUpload) {
    // Pixel 0 has exactly the key colour (10, 20, 30) set on every entry; pixel 1 does not.
    auto twoColours = [](int x, int) { return x == 0 ? Colour{10, 20, 30} : Colour{90, 120, 150}; };
    auto entry = [&](const char* name) {
        PackEntrySpec e;
        e.name = name;
        e.payload = test::bmpPayload(2, 1, twoColours);
        e.keyRed = 10, e.keyGreen = 20, e.keyBlue = 30;
        return e;
    };
    PackEntrySpec keyed = entry("KEYED.BMP");
    keyed.colorKey = 1;
    PackEntrySpec half = entry("HALF.BMP");
    half.constantAlpha = 1, half.alphaValue = 0x180;  // low 8 bits: 128
    PackEntrySpec full = entry("FULL.BMP");
    full.constantAlpha = 1, full.alphaValue = 255;
    PackEntrySpec zero = entry("ZERO.BMP");
    zero.constantAlpha = 1, zero.alphaValue = 0;
    PackEntrySpec lum = entry("LUM.BMP");
    lum.luminanceAlpha = 1;
    load({keyed, half, full, zero, lum});

    EXPECT_EQ(textureBank.alphaMode(0), 0);
    std::vector<uint8_t> k = image(0, GL_RGBA);
    // Readback as RGBA: byte 3 is pixel 0's alpha and byte 7 is pixel 1's.
    EXPECT_EQ(k[3], 0) << "the key colour is transparent";
    EXPECT_EQ(k[7], 255);

    EXPECT_EQ(textureBank.alphaMode(1), 0x180) << "stored whole, applied as its low 8 bits";
    std::vector<uint8_t> h = image(1, GL_RGBA);
    EXPECT_EQ(h[3], 128);
    // Pixel 1's red stays at 90, so constant alpha changes only the alpha channel.
    EXPECT_EQ(h[4], 90);

    EXPECT_EQ(textureBank.alphaMode(2), 255) << "alpha 255 is the opaque code";
    // With the opaque code, entry 2 (name 2002) is stored without an alpha channel.
    EXPECT_EQ(test::texLevelParameter(GL_TEXTURE_2D, 2002, GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);

    // A constant alpha of 0 behaves like colour keying, so pixel 0 becomes transparent.
    EXPECT_EQ(textureBank.alphaMode(3), 0) << "alpha 0 is the colour-key code";
    EXPECT_EQ(image(3, GL_RGBA)[3], 0);

    EXPECT_EQ(textureBank.kind(4), TextureBank::kKindLuminanceAlpha);
    std::vector<uint8_t> l = image(4, GL_RGBA);
    // The luminance-alpha upload has black colour, with alpha 255 - 20 = 235 for pixel 0 and 255 -
    // 120 = 135 for pixel 1.
    const uint8_t expected[] = {0, 0, 0, 255 - 20, 0, 0, 0, 255 - 120};
    EXPECT_EQ(0, std::memcmp(l.data(), expected, sizeof expected));
}

TEST_F(TextureBankTest, GreyCopiesWithinTheirLimits) {
    std::vector<PackEntrySpec> entries;
    for (int i = 0; i < 33; ++i) {
        PackEntrySpec e = plainEntry("G" + std::to_string(i) + ".BMP", 64, 64, {uint8_t(i), 30, 60});
        e.greyMap = 1;
        entries.push_back(e);
    }
    PackEntrySpec big = plainEntry("BIG.BMP", 128, 64, {1, 1, 1});
    big.greyMap = 1;
    // BIG is put first, so G0 to G32 sit at indices 1 to 33.
    entries.insert(entries.begin(), big);
    load(entries);

    EXPECT_EQ(textureBank.count(), 34);
    EXPECT_EQ(textureBank.width(0), 0) << "128 x 64 is too large for a grey copy";
    EXPECT_EQ(textureBank.greyMapCount(), 32);
    EXPECT_EQ(textureBank.kind(1), 0);
    // The kind of a grey entry is its grey-copy slot: index 1 gets slot 0, and index 32 gets slot
    // 31.
    EXPECT_EQ(textureBank.kind(32), 31);
    // Slot 31 comes from colour (31, 30, 60), whose first grey value is the integer mean 121 / 3 =
    // 40.
    EXPECT_EQ(textureBank.greyMap(31)[0], (31 + 30 + 60) / 3);
    EXPECT_EQ(textureBank.width(32), 64);
    // Only 32 grey copies are made. G32, the 33rd, keeps the pending kind and has neither an image
    // nor a copy.
    EXPECT_EQ(textureBank.width(33), 0) << "the 33rd grey copy is refused";
    EXPECT_EQ(textureBank.kind(33), TextureBank::kKindGreyPending);
    EXPECT_EQ(textureBank.greyMap(32), nullptr);
}

TEST_F(TextureBankTest, MipmapFlagBuildsTheChain) {
    PackEntrySpec mip = plainEntry("MIP.BMP", 16, 16, {1, 2, 3});
    mip.mipmaps = 1;
    PackEntrySpec mipBwl = plainEntry("MIP.BWL", 16, 16, {1, 2, 3});
    mipBwl.mipmaps = 1;
    load({mip, mipBwl, plainEntry("FLAT.BMP", 16, 16, {1, 2, 3})});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(test::texParameter(GL_TEXTURE_2D, textureBank.glName(i), GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        // 16x16 gives 8 at level 1 and 1 at level 4, so the chain reaches 1x1 for both BMP and
        // BWL.
        EXPECT_EQ(glWidth(i, 1), 8);
        EXPECT_EQ(glWidth(i, 4), 1);
    }
    // Without the flag, there is no level 1.
    EXPECT_EQ(glWidth(2, 1), 0);
}

// The chains are built beside the uploads, not by GLU; every level must
// still hold GLU's texels (the driver's own generation rounds differently).
TEST_F(TextureBankTest, MipmapChainsHoldGlusTexels) {
    // Varied texels, so rounding differences between mipmap builders show up at every level.
    auto noise = [](int x, int y) {
        return Colour{uint8_t(x * 37 + y * 11), uint8_t(x * x + 7 * y), uint8_t((x ^ y) * 29)};
    };
    auto entry = [&](const char* name, int w, int h) {
        PackEntrySpec e;
        e.name = name;
        e.payload = std::string(name).back() == 'L' ? test::bwlPayload(w, h, noise) : test::bmpPayload(w, h, noise);
        e.mipmaps = 1;
        return e;
    };
    PackEntrySpec lum = entry("LUM.BMP", 16, 16);
    lum.luminanceAlpha = 1;
    // The shapes cover a square, wide and tall strips, a BWL entry, an RGBA luminance-alpha entry,
    // and a 12x20 size that is not a power of two.
    load({entry("SQUARE.BMP", 32, 32), entry("STRIP.BMP", 64, 4), entry("TALL.BWL", 8, 32), lum,
          entry("ODD.BMP", 12, 20)});
    for (int i = 0; i < 5; ++i) {
        const GLenum format = i == 3 ? GL_RGBA : GL_RGB;
        const int w = glWidth(i), h = test::texLevelParameter(GL_TEXTURE_2D, textureBank.glName(i), GL_TEXTURE_2D, 0,
                                                               GL_TEXTURE_HEIGHT);
        std::vector<uint8_t> level0 = image(i, format);
        GLuint reference = 0;
        glGenTextures(1, &reference);
        glBindTexture(GL_TEXTURE_2D, reference);
        // The reference chain is built from the bank's own level 0, so only the derived levels can
        // differ; 4 components are used for the RGBA entry.
        gluBuild2DMipmaps(GL_TEXTURE_2D, i == 3 ? 4 : 3, w, h, format, GL_UNSIGNED_BYTE, level0.data());
        // Levels 0 to 6 are compared, so a level that exists in only one of the two textures also
        // fails.
        for (int level = 0; level < 7; ++level) {
            EXPECT_EQ(test::texImage(GL_TEXTURE_2D, textureBank.glName(i), GL_TEXTURE_2D, format, level),
                      test::texImage(GL_TEXTURE_2D, reference, GL_TEXTURE_2D, format, level))
                << textureBank.name(i) << " level " << level;
        }
        glDeleteTextures(1, &reference);
    }
}

TEST_F(TextureBankTest, LoadingFrameComesAtEntryFourAndLogListsEveryName) {
    std::vector<PackEntrySpec> entries;
    for (int i = 0; i < 6; ++i) entries.push_back(plainEntry("L" + std::to_string(i) + ".BMP", 4, 4, {1, 1, 1}));
    load(entries);
    EXPECT_EQ(loadingFramesShown, 1);
    // The hook fires once, after entries 0 to 3 are registered and uploaded.
    EXPECT_EQ(namesAtLoadingFrame, 4) << "entries 0 to 3 are in GL before the frame";

    std::FILE* log = std::fopen("log.txt", "rb");
    ASSERT_NE(log, nullptr);
    char records[7][100];
    // log.txt holds fixed 100-byte records, one per entry. Asking for 7 records would reveal an
    // extra one.
    size_t got = std::fread(records, 100, 7, log);
    std::fclose(log);
    ASSERT_EQ(got, 6u);
    EXPECT_STREQ(records[5], "L5.BMP");
    // "L5.BMP" takes 6 bytes plus its NUL, and the rest of the record must be zeros.
    for (int b = 7; b < 100; ++b) EXPECT_EQ(records[5][b], 0);

    // The counter is not reset here, so it staying at 1 shows the four-entry pack fired no frame.
    load({entries[0], entries[1], entries[2], entries[3]});
    EXPECT_EQ(loadingFramesShown, 1) << "a pack of four entries shows no loading frame";
}

TEST_F(TextureBankTest, DamagedPackKeepsEveryIndexBeforeTheDamage) {
    PackEntrySpec longName = plainEntry(std::string(120, 'Q'), 4, 4, {1, 1, 1});
    PackEntrySpec tooLarge;
    tooLarge.name = "HUGE.BMP";
    // 1024x512 is more than the loader will take, so the entry is registered but gets no image.
    tooLarge.payload = test::bmpPayload(1024, 512, test::flat({1, 1, 1}));
    std::vector<uint8_t> pack = test::buildPack({plainEntry("A.BMP", 4, 4, {1, 1, 1}), longName, tooLarge,
                                                 plainEntry("B.BWL", 16, 16, {1, 1, 1}),
                                                 plainEntry("C.BMP", 8, 8, {1, 1, 1})});
    loadBytes(pack);
    ASSERT_EQ(textureBank.count(), 5);
    // The 120-character name is kept cut to 99 characters, and that entry gets no image either.
    EXPECT_EQ(textureBank.find(std::string(99, 'Q').c_str()), 1);
    EXPECT_EQ(textureBank.width(1), 0);
    EXPECT_EQ(textureBank.find("HUGE.BMP"), 2);
    EXPECT_EQ(glWidth(2), 0);
    EXPECT_EQ(glWidth(3), 16);
    EXPECT_EQ(glWidth(4), 8);

    // C.BMP is 54 + 8*24 = 246 bytes, so cutting 100 bytes leaves its header but not all of its
    // pixels.
    pack.resize(pack.size() - 100);  // into C.BMP's pixels
    loadBytes(pack);
    EXPECT_EQ(textureBank.count(), 5);
    EXPECT_EQ(textureBank.find("C.BMP"), 4);
    EXPECT_EQ(textureBank.width(3), 16);
    EXPECT_EQ(textureBank.width(4), 0);
}

// Payloads are decoded ahead of the uploads by worker threads; whatever
// their number, damaged entries in the middle of the pack leave every entry
// before and after them at its index with its own image.
TEST_F(TextureBankTest, DamagedEntriesInTheMiddleKeepEveryIndexWithAnyNumberOfDecodeThreads) {
    std::vector<PackEntrySpec> entries;
    for (int i = 0; i < 14; ++i) {
        const std::string name = "E" + std::to_string(i) + (i % 2 ? ".BWL" : ".BMP");
        // Entries alternate BMP and BWL, with widths cycling 8, 16, 32 and red 16*i, so each image
        // can be matched to its index.
        entries.push_back(plainEntry(name, 8 << (i % 3), 8, {uint8_t(16 * i), 0, 0}));
    }
    entries[6].payload = test::bmpPayload(1024, 512, test::flat({1, 1, 1}));  // larger than the pixel buffer
    // The BWL wrapper is 8 bytes (u32 count, u16 width, u16 height), so byte 8 is the encoded
    // stream's first byte.
    entries[7].payload[8] ^= 0xff;                                           // the BWL stream's magic
    const int savedThreads = textureBank.decodeThreads();
    // Runs with 0, 1, 2 and 5 decode threads, so the results cannot depend on how the work is
    // split.
    for (int threads : {0, 1, 2, 5}) {
        textureBank.setDecodeThreads(threads);
        load(entries);
        ASSERT_EQ(textureBank.count(), 14) << threads << " threads";
        for (int i = 0; i < 14; ++i) {
            EXPECT_EQ(textureBank.find(entries[i].name.c_str()), i) << threads << " threads";
            const bool damaged = i == 6 || i == 7;
            EXPECT_EQ(glWidth(i), damaged ? 0 : 8 << (i % 3)) << entries[i].name << ", " << threads << " threads";
            if (!damaged) EXPECT_NEAR(image(i, GL_RGB)[0], 16 * i, 12) << entries[i].name << ", " << threads << " threads";
        }
    }
    // Puts the thread count back so later tests see the default.
    textureBank.setDecodeThreads(savedThreads);
}

}  // namespace
