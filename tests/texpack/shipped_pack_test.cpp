// The pack the build wrote: its layout, names and sizes, every BWL payload
// through the engine's decoder, and a rebuild giving the same bytes.
#include <gtest/gtest.h>

#include "bwl/bwl_decoder.h"
#include "catalog.h"
#include "decoded_image.h"
#include "pack_builder.h"
#include "shipped_pack.h"

namespace {

using texpack_test::shippedPack;

// Reads 32 bits little-endian. p[3] is widened to uint32_t before the shift by 24, so its top bit
// cannot land in int's sign bit.
uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

TEST(ShippedPack, LayoutNamesAndSizesFollowTheList) {
    const texpack::ReadPack& pack = shippedPack();
    ASSERT_EQ(pack.entries.size(), 178u);
    // The counts are fixed to the shipped list; any change to that list must update them.
    EXPECT_EQ(pack.headerSectionSize, 8762u);
    const auto& specs = texpack::shippedTextures();
    int bwl = 0, bmp = 0, water = -1;
    for (size_t i = 0; i < pack.entries.size(); ++i) {
        const texpack::ReadEntry& r = pack.entries[i];
        const texpack::PackEntry& e = r.entry;
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.name, specs[i].name);
        // Only SKYRT.BMP carries type 11; every other entry has type 0.
        EXPECT_EQ(e.type, e.name == "SKYRT.BMP" ? 11 : 0);
        EXPECT_TRUE(e.frameNames.empty());
        // The OR is zero only when every one of these fields is zero.
        EXPECT_EQ(e.mipmaps | e.greyMap | e.constantAlpha | e.luminanceAlpha | e.alphaValue | e.colorKey | e.keyRed |
                      e.keyGreen | e.keyBlue | e.reserved1 | e.reserved3,
                  0);
        EXPECT_EQ(e.reserved2 | e.reserved4, 0u);
        EXPECT_EQ(r.storedPayloadLength, e.payload.size());
        // Entries are split by name; 124 + 54 must account for all 178.
        texpack::isBwlName(e.name) ? ++bwl : ++bmp;
        if (e.name == "WATER.BWL") water = static_cast<int>(i);
    }
    EXPECT_EQ(bwl, 124);
    EXPECT_EQ(bmp, 54);
    EXPECT_EQ(water, 158);
}

// Every BWL stream: pixelType 0 with the colour transform, records that end
// exactly at byteCount, and a decode to the wrapper's size.
TEST(ShippedPack, EveryBwlPayloadDecodesAndConsumesItsByteCount) {
    for (const texpack::ReadEntry& r : shippedPack().entries) {
        const texpack::PackEntry& e = r.entry;
        if (!texpack::isBwlName(e.name)) continue;
        SCOPED_TRACE(e.name);
        texpack::BwlPayloadView view;
        std::string error;
        ASSERT_TRUE(texpack::viewBwlPayload(e.payload.data(), e.payload.size(), &view, &error)) << error;
        // The stream starts with five 32-bit words; the checks below read the four at offsets 4 to
        // 16.
        ASSERT_GE(view.byteCount, 20u);
        EXPECT_EQ(u32(view.stream + 4), static_cast<uint32_t>(view.width));
        EXPECT_EQ(u32(view.stream + 8), static_cast<uint32_t>(view.height));
        EXPECT_EQ(u32(view.stream + 12), 0u);  // pixelType 0
        EXPECT_EQ(u32(view.stream + 16), 1u);  // luma / colour differences
        size_t offset = 20;
        // After the header come up to three records, each a 4-byte length followed by that many
        // bytes. The total must end exactly at byteCount.
        for (int channel = 0; channel < 3 && offset + 4 <= view.byteCount; ++channel) offset += 4 + u32(view.stream + offset);
        EXPECT_EQ(offset, view.byteCount);

        bwl::BwlDecoder decoder;
        decoder.setBgrOutput(true);
        // The buffer is 16 bytes larger than w * h * 3 and filled with 0xAB, so a decode that
        // overruns the image still stays inside it.
        std::vector<uint8_t> pixels(static_cast<size_t>(view.width) * view.height * 3 + 16, 0xAB);
        bwl::DecodeResult result = decoder.decode(view.stream, view.byteCount, pixels.data(), pixels.size());
        EXPECT_TRUE(result.ok()) << result.message;
        bwl::BwlHeader header;
        ASSERT_TRUE(bwl::readHeader(view.stream, view.byteCount, &header).ok());
        // The decoder's own output size for the header must equal the wrapper's width * height *
        // 3.
        EXPECT_EQ(decoder.outputByteCountFor(header), static_cast<size_t>(view.width) * view.height * 3);
    }
}

TEST(ShippedPack, ARebuildGivesIdenticalBytes) {
    std::vector<uint8_t> rebuilt;
    std::string error;
    ASSERT_TRUE(texpack::buildShippedPack(0, &rebuilt, &error)) << error;
    // The rebuilt pack must match the one the build wrote, byte for byte.
    EXPECT_TRUE(rebuilt == texpack_test::shippedPackBytes()) << "the pack depends on something besides its sources";
}

}  // namespace
