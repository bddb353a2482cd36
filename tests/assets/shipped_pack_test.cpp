// The packs as the show embeds them: resources 778 and 777 are linked in,
// the texture pack parses to its last byte, and the bank loads it whole.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/resource_stream.h"
#include "assets/texture_bank.h"
#include "assets/texture_pack.h"
#include "support/gl_test_context.h"

namespace {

// Opening 65536 + 778 reaches the same resource as 778 and starts at position 0. Reopening 777
// afterwards must switch to a pack of a different length.
TEST(ShippedPackTest, BothPacksAreLinkedInAndOnlyTheLowSixteenBitsOfTheIdCount) {
    ResourceStream s;
    ASSERT_TRUE(s.open(778));
    size_t textureLength = s.length();
    EXPECT_GT(textureLength, 1000000u);
    ASSERT_TRUE(s.open(65536 + 778));
    EXPECT_EQ(s.length(), textureLength);
    EXPECT_EQ(s.position(), 0);
    ASSERT_TRUE(s.open(777));
    EXPECT_NE(s.length(), textureLength) << "re-opening switches to the other resource";
}

// The shipped texture pack is read in order: first all 178 headers, which take 8762 bytes, then
// each payload. The same pixel and compressed scratch buffers serve every entry.
TEST(ShippedPackTest, ParsingEndsExactlyAtTheLastByte) {
    ResourceStream s;
    ASSERT_TRUE(s.open(778));
    auto headers = std::make_unique<texture_pack::Headers>();
    texture_pack::readHeaders(s, *headers);
    ASSERT_EQ(headers->count, 178);
    EXPECT_EQ(s.position(), 8762) << "count and headers";
    std::vector<uint8_t> pixels(texture_pack::kPixelBytes), compressed(texture_pack::kCompressedBytes);
    int bwl = 0;
    for (int i = 0; i < headers->count; ++i) {
        // A header that failed to parse reports itself through `damage`, and the shipped pack must
        // have none.
        ASSERT_EQ(headers->damage[i], nullptr) << headers->names[i];
        texture_pack::PayloadRequest request;
        // The payload kind is chosen from the entry's name; 124 of the 178 entries take the BWL
        // path.
        request.bwl = texture_pack::isBwlName(headers->names[i]);
        bwl += request.bwl;
        texture_pack::Image image = texture_pack::readPayload(s, request, {pixels.data(), pixels.size(),
                                                                           compressed.data(), compressed.size()});
        ASSERT_TRUE(image.ok()) << headers->names[i] << ": " << image.problem;
    }
    EXPECT_EQ(bwl, 124);
    // Parsing must use up the stream exactly: at the end, and never having read past it.
    EXPECT_TRUE(s.atEnd());
    EXPECT_FALSE(s.failed());
}

// A global counter, since the replacement hook is a capture-less lambda.
int loadingFrames = 0;

class ShippedBankTest : public test::GlTest {};

TEST_F(ShippedBankTest, LoadsTheWholePack) {
    // The hook is swapped in only around the load and put back afterwards, so other tests keep
    // their own hook.
    auto savedHook = textureBank.loadingPictureReady;
    textureBank.loadingPictureReady = [] { ++loadingFrames; };
    textureBank.reset();
    textureBank.loadPack();
    textureBank.loadingPictureReady = savedHook;

    EXPECT_EQ(loadingFrames, 1);
    EXPECT_EQ(textureBank.count(), 178);
    int water = textureBank.find("WATER.BWL");
    EXPECT_EQ(water, 158);
    // Bank GL names are 2000 plus the index, so index 158 gives name 2158.
    EXPECT_EQ(textureBank.glName(water), 2158u);
    int loading4 = textureBank.find("LOADING4.BMP");
    EXPECT_EQ(textureBank.width(loading4), 800);
    EXPECT_EQ(textureBank.height(loading4), 512);
    // The 32 caustic frames occupy consecutive indices, 00 through 31.
    EXPECT_EQ(textureBank.find("CAUST00.BWL") + 31, textureBank.find("CAUST31.BWL"));
    EXPECT_NE(textureBank.cubeMap(), 0u);
    for (int i = 0; i < textureBank.count(); ++i) EXPECT_GT(textureBank.width(i), 0) << textureBank.name(i);
}

}  // namespace
