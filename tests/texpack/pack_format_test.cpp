// The pack writer and reader agree on every header field, and both enforce
// the format's limits.
#include <gtest/gtest.h>

#include "texture_pack_reader.h"
#include "texture_pack_writer.h"

namespace {

// Byte i is i * 7 cut to 8 bits, so neighbouring bytes differ and a swapped row or channel shows
// up after decoding.
std::vector<uint8_t> tinyBmp(int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
    return texpack::bmpPayload(rgb.data(), w, h);
}

TEST(PackFormat, RoundTripKeepsEveryFieldAndPayload) {
    std::vector<texpack::PackEntry> entries(3);
    entries[0].name = "A.BMP";
    entries[0].type = texpack::kCubeMapType;
    entries[0].payload = tinyBmp(5, 3);  // rows of 15 bytes padded to 16
    entries[1].name = "SEQ.BMP";
    entries[1].frameNames = {"F0.BMP", "F1.BMP"};
    entries[1].framePeriodMs = 100;
    entries[1].overlayMode = 1;
    entries[1].colorKey = 1;
    entries[1].keyRed = 255;
    entries[1].constantAlpha = 1;
    entries[1].alphaValue = 128;
    // A non-zero pattern in a reserved field shows that the writer stores the field rather than
    // zeroing it.
    entries[1].reserved2 = 0xDEADBEEF;
    entries[1].payload = tinyBmp(4, 4);
    entries[2].name = "B.BWL";
    entries[2].payload = texpack::bwlPayload({1, 2, 3, 4, 5}, 64, 32);

    std::vector<uint8_t> pack;
    std::string error;
    ASSERT_TRUE(texpack::writePack(entries, &pack, &error)) << error;
    texpack::ReadPack read;
    ASSERT_TRUE(texpack::readPack(pack.data(), pack.size(), &read, &error)) << error;
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.headerSectionSize, texpack::headerSectionSize(entries));
    // A 2-byte entry count comes first. Each entry then takes 38 fixed bytes plus each of its
    // names at their length plus one ("A.BMP" is 5 + 1 = 6). The sequence entry also adds 4 bytes
    // and its two frame names of 6 + 1 each.
    EXPECT_EQ(read.headerSectionSize, 2u + (38 + 6) + (38 + 8 + 4 + 7 + 7) + (38 + 6));
    for (size_t i = 0; i < entries.size(); ++i) {
        const texpack::PackEntry& a = entries[i];
        const texpack::PackEntry& b = read.entries[i].entry;
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.frameNames, a.frameNames);
        EXPECT_EQ(b.framePeriodMs, a.framePeriodMs);
        EXPECT_EQ(b.overlayMode, a.overlayMode);
        EXPECT_EQ(b.reserved2, a.reserved2);
        EXPECT_EQ(b.colorKey, a.colorKey);
        EXPECT_EQ(b.keyRed, a.keyRed);
        EXPECT_EQ(b.constantAlpha, a.constantAlpha);
        EXPECT_EQ(b.alphaValue, a.alphaValue);
        EXPECT_EQ(b.payload, a.payload);
        // The length recorded in the pack must equal the payload's byte count.
        EXPECT_EQ(read.entries[i].storedPayloadLength, a.payload.size());
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    // Decoding the 5 x 3 BMP must strip the one padding byte on each row.
    ASSERT_TRUE(texpack::decodeBmp(entries[0].payload.data(), entries[0].payload.size(), &w, &h, &rgb, &error));
    EXPECT_EQ(rgb[0], 0);  // top-left pixel first, as given
    // The last pixel byte, index 44, holds 44 * 7 = 308, which is 52 as a byte. It only comes back
    // at index 44 if all the row padding was removed.
    EXPECT_EQ(rgb[3 * 5 * 3 - 1], static_cast<uint8_t>((3 * 5 * 3 - 1) * 7));
}

TEST(PackFormat, LimitsAndDamageAreRefused) {
    std::string error;
    std::vector<uint8_t> pack;
    struct Case {
        const char* what;
        texpack::PackEntry entry;
    };
    // Each case breaks exactly one limit; every other field keeps its default.
    std::vector<Case> cases(3);
    cases[0] = {"name of 100 characters", {}};
    cases[0].entry.name = std::string(100, 'N');
    cases[1] = {"33 overlay frames", {}};
    cases[1].entry.name = "X.BMP";
    cases[1].entry.frameNames.assign(33, "F.BMP");
    cases[2] = {"frame name of 20 characters", {}};
    cases[2].entry.name = "X.BMP";
    cases[2].entry.frameNames = {std::string(20, 'F')};
    // The writer must refuse each case on its own.
    for (const Case& c : cases) EXPECT_FALSE(texpack::writePack({c.entry}, &pack, &error)) << c.what;

    std::vector<texpack::PackEntry> good(1);
    good[0].name = "A.BMP";
    good[0].payload = tinyBmp(4, 4);
    ASSERT_TRUE(texpack::writePack(good, &pack, &error));
    texpack::ReadPack read;
    // A pack missing its final byte must be refused.
    std::vector<uint8_t> truncated(pack.begin(), pack.end() - 1);
    EXPECT_FALSE(texpack::readPack(truncated.data(), truncated.size(), &read, &error));
    std::vector<uint8_t> trailing = pack;
    trailing.push_back(0);
    // A single extra byte after the last payload must also be refused, so the reader requires the
    // input to be used up exactly.
    EXPECT_FALSE(texpack::readPack(trailing.data(), trailing.size(), &read, &error));
    std::vector<uint8_t> tooMany = pack;
    // The count field is little-endian: 0xF5 with 0x01 above it gives 0x01F5.
    tooMany[0] = 0xF5;  // 501 entries
    tooMany[1] = 0x01;
    EXPECT_FALSE(texpack::readPack(tooMany.data(), tooMany.size(), &read, &error));
}

}  // namespace
