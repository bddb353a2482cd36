// The texture pack parser without GL: headers, payload readers, and the
// damaged packs it must survive without reading outside the data.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "assets/resource_stream.h"
#include "assets/test_pack.h"
#include "assets/texture_pack.h"

namespace {

using texture_pack::AlphaSource;
using texture_pack::Image;
using texture_pack::PayloadRequest;
using texture_pack::PixelFormat;

// Holds one pack and its parser state for a test. The bytes are declared first, so they are filled
// before the constructor opens the stream on their data. The headers are read once in the
// constructor. The pixel and compressed buffers are fixed-size targets for the payload reader.
// Payloads must be read with next() in entry order, because each call continues from the stream's
// current position.
struct Parsed {
    std::vector<uint8_t> bytes;
    ResourceStream stream;
    std::unique_ptr<texture_pack::Headers> headers = std::make_unique<texture_pack::Headers>();
    std::vector<uint8_t> pixels = std::vector<uint8_t>(texture_pack::kPixelBytes);
    std::vector<uint8_t> compressed = std::vector<uint8_t>(texture_pack::kCompressedBytes);

    explicit Parsed(std::vector<uint8_t> pack) : bytes(std::move(pack)) {
        stream.openBytes(bytes.data(), bytes.size());
        texture_pack::readHeaders(stream, *headers);
    }

    // Fills the request: BWL decoding is chosen from the entry's name, with colour key (10, 20,
    // 30) and constant alpha 77. The entry index only picks the name; the bytes decoded are
    // whatever comes next in the stream.
    Image next(int entry, AlphaSource alpha = AlphaSource::None) {
        PayloadRequest request;
        request.bwl = texture_pack::isBwlName(headers->names[entry]);
        request.alpha = alpha;
        request.keyRed = 10, request.keyGreen = 20, request.keyBlue = 30;
        request.constantAlpha = 77;
        return texture_pack::readPayload(stream, request, {pixels.data(), pixels.size(), compressed.data(), compressed.size()});
    }
};

TEST(TexturePackTest, ReadsHeadersInOrderAndEndsAtTheLastByte) {
    test::PackEntrySpec seq = test::plainEntry("SEQ.BMP", 4, 4, {1, 2, 3});
    seq.frameNames = {"F0.BMP", "F1.BMP"};
    seq.framePeriodMs = 100;
    seq.overlayMode = 1;
    seq.constantAlpha = 1;
    seq.alphaValue = 0x1C8;  // only the low 8 bits count later
    test::PackEntrySpec keyed = test::plainEntry("KEY.BMP", 8, 2, {10, 20, 30});
    keyed.colorKey = 1, keyed.keyRed = 10, keyed.keyGreen = 20, keyed.keyBlue = 30;
    keyed.alphaValue = 99;  // dropped: constantAlpha is 0
    Parsed p(test::buildPack({test::plainEntry("A.BWL", 16, 16, {200, 0, 0}), seq, keyed}));

    const texture_pack::Headers& h = *p.headers;
    ASSERT_EQ(h.count, 3);
    EXPECT_STREQ(h.names[0], "A.BWL");
    EXPECT_EQ(h.entries[0].frameCount, 0);
    EXPECT_EQ(h.entries[1].frameCount, 2);
    EXPECT_EQ(h.entries[1].framePeriodMs, 100);
    EXPECT_EQ(h.entries[1].overlayMode, 1);
    EXPECT_STREQ(h.frameNames[1][1], "F1.BMP");
    EXPECT_EQ(h.entries[1].alphaValue, 0x1C8);
    EXPECT_EQ(h.entries[2].colorKey, 1);
    EXPECT_EQ(h.entries[2].keyBlue, 30);
    EXPECT_EQ(h.entries[2].alphaValue, 0);
    // None of these entries is damaged, so no damage slot is set.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.damage[i], nullptr);
    // 38 bytes plus the name per plain header; the overlay adds period,
    // mode and the frame names.
    EXPECT_EQ(p.stream.position(), 2 + (38 + 6) + (38 + 8 + 4 + 7 + 7) + (38 + 8));

    // Payloads follow all the headers in the same order. Reading all three must land exactly on
    // the last byte with no failed read.
    EXPECT_TRUE(p.next(0).ok());
    EXPECT_TRUE(p.next(1).ok());
    EXPECT_TRUE(p.next(2).ok());
    EXPECT_TRUE(p.stream.atEnd());
    EXPECT_FALSE(p.stream.failed());
}

// Only the last character decides, and only an uppercase 'L'. So ".BML" counts, while lowercase
// ".bwl" and the empty name do not.
TEST(TexturePackTest, TheLastCharacterOfTheNameSelectsBwl) {
    EXPECT_TRUE(texture_pack::isBwlName("WATER.BWL"));
    EXPECT_TRUE(texture_pack::isBwlName("ODD.BML"));
    EXPECT_FALSE(texture_pack::isBwlName("LOADING4.BMP"));
    EXPECT_FALSE(texture_pack::isBwlName("lower.bwl"));
    EXPECT_FALSE(texture_pack::isBwlName(""));
}

TEST(TexturePackTest, BmpReaderTurnsBgrIntoRgbBottomRowFirstAndSkipsPadding) {
    // Width 5: 15 bytes of pixels and one byte of padding per row.
    auto paint = [](int x, int y) { return test::Colour{uint8_t(x), uint8_t(y), uint8_t(100 + x + 10 * y)}; };
    test::PackEntrySpec e;
    e.name = "ODD.BMP";
    e.payload = test::bmpPayload(5, 2, paint);
    // The entry that follows checks the padding skip: a wrong count of skipped bytes would break
    // NEXT.BMP's read or leave the stream short of its end.
    Parsed p(test::buildPack({e, test::plainEntry("NEXT.BMP", 4, 4, {9, 9, 9})}));

    Image image = p.next(0);
    ASSERT_TRUE(image.ok()) << image.problem;
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.format, PixelFormat::Rgb);
    // Bottom picture row (y = 1) first, tightly packed.
    const uint8_t expected[] = {0, 1, 110, 1, 1, 111, 2, 1, 112, 3, 1, 113, 4, 1, 114,
                                0, 0, 100, 1, 0, 101, 2, 0, 102, 3, 0, 103, 4, 0, 104};
    EXPECT_EQ(0, std::memcmp(p.pixels.data(), expected, sizeof expected));
    EXPECT_TRUE(p.next(1).ok());
    EXPECT_TRUE(p.stream.atEnd());
}

TEST(TexturePackTest, AlphaReadersAddKeyOrConstantAlpha) {
    // Pixel 0 matches the key exactly, while pixel 1 differs by one in blue. That difference alone
    // already gives it alpha 255.
    auto paint = [](int x, int) { return x == 0 ? test::Colour{10, 20, 30} : test::Colour{10, 20, 31}; };
    test::PackEntrySpec e;
    e.name = "K.BMP";
    e.payload = test::bmpPayload(2, 1, paint);
    // The same entry twice, so each alpha mode reads its own copy.
    Parsed p(test::buildPack({e, e}));

    Image keyed = p.next(0, AlphaSource::ColourKey);
    ASSERT_TRUE(keyed.ok());
    EXPECT_EQ(keyed.format, PixelFormat::Rgba);
    const uint8_t keyedPixels[] = {10, 20, 30, 0, 10, 20, 31, 255};
    EXPECT_EQ(0, std::memcmp(p.pixels.data(), keyedPixels, sizeof keyedPixels));

    // Every pixel gets the request's alpha of 77, whatever its colour.
    ASSERT_TRUE(p.next(1, AlphaSource::Constant).ok());
    const uint8_t constantPixels[] = {10, 20, 30, 77, 10, 20, 31, 77};
    EXPECT_EQ(0, std::memcmp(p.pixels.data(), constantPixels, sizeof constantPixels));
}

TEST(TexturePackTest, BwlPayloadDecodesToBgrFirstStoredRowFirst) {
    auto paint = [](int, int y) { return y < 8 ? test::Colour{250, 10, 10} : test::Colour{10, 10, 250}; };
    test::PackEntrySpec e;
    e.name = "TWO.BWL";
    e.payload = test::bwlPayload(16, 16, paint);
    Parsed p(test::buildPack({e}));

    Image image = p.next(0);
    ASSERT_TRUE(image.ok()) << image.problem;
    // Unlike BMP, which comes out bottom row first as RGB, the BWL image stays in stored order as
    // BGR.
    EXPECT_EQ(image.format, PixelFormat::Bgr);
    EXPECT_EQ(image.width, 16);
    // First stored row is the picture's top (red), as blue, green, red.
    EXPECT_NEAR(p.pixels[0], 10, 12);
    EXPECT_NEAR(p.pixels[2], 250, 12);
    // Row 15 starts 15 * 16 * 3 bytes in, at 16 pixels of 3 bytes per row. That last stored row is
    // the picture's bottom, so it is blue.
    const uint8_t* lastRow = p.pixels.data() + 15 * 16 * 3;
    EXPECT_NEAR(lastRow[0], 250, 12);
    EXPECT_NEAR(lastRow[2], 10, 12);
    EXPECT_TRUE(p.stream.atEnd());
}

// Each damaged entry keeps its header slot, and the entry after it still
// reads as it should.
struct DamageCase {
    const char* what;
    std::function<void(test::PackEntrySpec&)> damage;
    bool headerDamage;  // found while reading headers (else by the payload reader)
};

// Each damaged entry sits between two good ones. Header damage leaves its payload unread, so the
// test steps over it with skipPayload. Payload damage must make next(1) fail instead. Either way
// AFTER.BMP must then read 8 wide, and the stream must end exactly.
TEST(TexturePackTest, DamagedEntriesAreReportedAndLaterEntriesLineUp) {
    // The header cases are a name of 154 characters, 33 frame names, a 25-character frame name,
    // and two frames with the period left at 0. The payload cases are a 1024 by 512 BMP and two
    // altered BWL streams.
    const DamageCase cases[] = {
        {"overlong name", [](test::PackEntrySpec& e) { e.name = std::string(150, 'N') + ".BMP"; }, true},
        {"33 frames", [](test::PackEntrySpec& e) { e.frameNames.assign(33, "F.BMP"), e.framePeriodMs = 10; }, true},
        {"overlong frame name", [](test::PackEntrySpec& e) { e.frameNames = {std::string(25, 'F')}; }, true},
        {"zero frame period", [](test::PackEntrySpec& e) { e.frameNames = {"A.BMP", "B.BMP"}; }, true},
        {"BMP larger than the pixel buffer",
         [](test::PackEntrySpec& e) { e.payload = test::bmpPayload(1024, 512, test::flat({1, 2, 3})); }, false},
        {"BWL stream damaged",
         [](test::PackEntrySpec& e) {
             e.name = "BAD.BWL";
             e.payload = test::bwlPayload(16, 16, test::flat({1, 2, 3}));
             std::memset(e.payload.data() + 8, 0xEE, 4);  // the stream's magic
         },
         false},
        {"BWL wrapper size differs from its stream",
         [](test::PackEntrySpec& e) {
             e.name = "SIZE.BWL";
             e.payload = test::bwlPayload(16, 16, test::flat({1, 2, 3}));
             // Changes one byte of the wrapper so its size no longer matches the stream inside it.
             e.payload[4] = 32;
         },
         false},
    };
    for (const DamageCase& c : cases) {
        test::PackEntrySpec bad = test::plainEntry("BAD.BMP", 4, 4, {1, 1, 1});
        c.damage(bad);
        Parsed p(test::buildPack({test::plainEntry("FIRST.BMP", 4, 4, {5, 5, 5}), bad,
                                  test::plainEntry("AFTER.BMP", 8, 4, {7, 7, 7})}));
        ASSERT_EQ(p.headers->count, 3) << c.what;
        EXPECT_STREQ(p.headers->names[2], "AFTER.BMP") << c.what;
        EXPECT_EQ(p.headers->damage[1] != nullptr, c.headerDamage) << c.what;
        EXPECT_EQ(p.headers->entries[1].frameCount, 0) << c.what << ": a damaged entry binds no overlay";
        EXPECT_TRUE(p.next(0).ok()) << c.what;
        if (c.headerDamage) {
            // The payload of an entry damaged in its header is still in the stream. skipPayload
            // steps over it, choosing the layout from the name, so that entry 2 lines up.
            texture_pack::skipPayload(p.stream, texture_pack::isBwlName(p.headers->names[1]));
        } else {
            EXPECT_FALSE(p.next(1).ok()) << c.what;
        }
        Image after = p.next(2);
        EXPECT_TRUE(after.ok()) << c.what;
        EXPECT_EQ(after.width, 8) << c.what;
        EXPECT_TRUE(p.stream.atEnd()) << c.what;
    }
    // A name that is only too long is kept cut to 99 characters, which leaves room for the
    // terminating zero.
    Parsed longName(test::buildPack({test::plainEntry(std::string(150, 'N'), 4, 4, {1, 1, 1})}));
    EXPECT_EQ(std::strlen(longName.headers->names[0]), 99u) << "cut to fit its field";
}

TEST(TexturePackTest, TruncatedPackKeepsWhatCameBeforeTheCut) {
    std::vector<uint8_t> pack = test::buildPack({test::plainEntry("A.BMP", 4, 4, {1, 1, 1}),
                                                 test::plainEntry("B.BMP", 16, 16, {2, 2, 2})});
    // Cutting 10 bytes lands inside B's 16 by 16 payload. Both headers survive, only B's read
    // fails, and the stream stays failed.
    pack.resize(pack.size() - 10);
    Parsed p(pack);
    ASSERT_EQ(p.headers->count, 2);
    EXPECT_TRUE(p.next(0).ok());
    EXPECT_FALSE(p.next(1).ok());
    EXPECT_TRUE(p.stream.failed());

    // Cut inside the second header: only the first header is kept.
    Parsed cutHeaders(std::vector<uint8_t>(pack.begin(), pack.begin() + 2 + 44 + 10));
    EXPECT_EQ(cutHeaders.headers->declaredCount, 2);
    EXPECT_EQ(cutHeaders.headers->count, 1);
    EXPECT_STREQ(cutHeaders.headers->names[0], "A.BMP");
}

TEST(TexturePackTest, InflatedCountNeverReadsPastTheData) {
    // The pack declares 65535 entries but holds one. Header reading must stop within both the data
    // and kMaxEntries, leaving the stream failed.
    std::vector<uint8_t> pack = test::buildPack({test::plainEntry("A.BMP", 4, 4, {1, 1, 1})}, 65535);
    Parsed p(pack);
    EXPECT_STREQ(p.headers->names[0], "A.BMP");
    EXPECT_LE(p.headers->count, texture_pack::kMaxEntries);
    EXPECT_TRUE(p.stream.failed());
}

TEST(TexturePackTest, EntriesPastFiveHundredAreDroppedButPayloadsStillLineUp) {
    std::vector<test::PackEntrySpec> entries;
    // There are 501 headers, one more than the 500 kept. Entry 499 is 8 by 8 so it stands out from
    // the 4 by 4 rest. Reading it correctly after 499 reads shows that the dropped header was
    // still stepped over before the payloads.
    for (int i = 0; i < 501; ++i) entries.push_back(test::plainEntry("E" + std::to_string(i) + ".BMP", 4, 4, {1, 2, 3}));
    entries[499] = test::plainEntry("E499.BMP", 8, 8, {1, 2, 3});
    Parsed p(test::buildPack(entries));
    EXPECT_EQ(p.headers->declaredCount, 501);
    EXPECT_EQ(p.headers->count, 500);
    for (int i = 0; i < 499; ++i) ASSERT_TRUE(p.next(i).ok());
    Image last = p.next(499);
    EXPECT_TRUE(last.ok());
    EXPECT_EQ(last.width, 8);
}

TEST(TexturePackTest, LuminanceAlphaAndGreyCopy) {
    uint8_t pixels[2 * 4] = {30, 60, 90, 255, 255, 255};  // two RGB pixels, room for RGBA
    uint8_t grey[2];
    // Reads two 3-byte pixels in one row and writes one grey byte per pixel.
    texture_pack::makeGreyCopy(pixels, 2, 1, 3, grey);
    EXPECT_EQ(grey[0], 60);
    EXPECT_EQ(grey[1], 255);
    // Expands the buffer in place to four bytes per pixel. The colour becomes black, and the alpha
    // is 255 minus 60 for the first pixel and 0 for the white one.
    texture_pack::expandLuminanceAlpha(pixels, 2, 1);
    const uint8_t expected[] = {0, 0, 0, 255 - 60, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(pixels, expected, sizeof expected));
}

}  // namespace
