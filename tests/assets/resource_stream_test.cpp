// The bounds-checked resource stream: little-endian reads at any alignment,
// re-opening, and failure instead of reads outside the data.
#include <gtest/gtest.h>

#include <cstdio>

#include "assets/resource_stream.h"

namespace {

// Reads straddle byte boundaries on purpose: 0x34 0x12 at offset 1 gives 0x1234, and 01 00 01 00
// gives 65537, leaving the position at 1+2+4 = 7.
TEST(ResourceStreamTest, ReadsLittleEndianValuesByteByByte) {
    const uint8_t bytes[] = {0xAA, 0x34, 0x12, 0x01, 0x00, 0x01, 0x00, 0xFF};
    ResourceStream s;
    s.openBytes(bytes, sizeof bytes);
    EXPECT_EQ(s.readU8(), 0xAA);
    EXPECT_EQ(s.readU16(), 0x1234);  // at an odd offset
    EXPECT_EQ(s.readU32(), 65537u);
    EXPECT_EQ(s.position(), 7);
    EXPECT_FALSE(s.failed());
}

// Three bytes: the U16 takes two, so the U32 that follows runs past the end and yields 0.
TEST(ResourceStreamTest, ReadsPastTheEndReturnZeroAndFail) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03};
    ResourceStream s;
    s.openBytes(bytes, sizeof bytes);
    EXPECT_EQ(s.readU16(), 0x0201);
    EXPECT_EQ(s.readU32(), 0u) << "only one byte is left";
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.readU8(), 0) << "a failed stream stays failed";

    // openBytes clears the failed flag, and skipping exactly to the end is allowed; only going one
    // byte further fails.
    s.openBytes(bytes, sizeof bytes);
    EXPECT_FALSE(s.failed()) << "re-opening starts afresh";
    EXPECT_EQ(s.position(), 0);
    s.skip(3);
    EXPECT_TRUE(s.atEnd());
    EXPECT_FALSE(s.failed());
    s.skip(1);
    EXPECT_TRUE(s.failed());

    // Each row starts from a fresh open, then seeks and skips: 3 then -3 lands back at 0, and 1
    // then -2 would land at -1. A seek of 4 passes the 3-byte end, and INT64_MAX must fail rather
    // than wrap around.
    const struct {
        int32_t seek;
        int64_t skip;
        bool fails;
    } moves[] = {{0, 3, false}, {3, -3, false}, {-1, 0, true}, {4, 0, true}, {1, -2, true}, {1, INT64_MAX, true}};
    for (const auto& m : moves) {
        s.openBytes(bytes, sizeof bytes);
        s.seek(m.seek);
        s.skip(m.skip);
        EXPECT_EQ(s.failed(), m.fails) << m.seek << " " << m.skip;
    }
    // Four bytes are asked for but only three exist, and the sentinel 9s show the output is left
    // untouched.
    uint8_t out[4] = {9, 9, 9, 9};
    s.openBytes(bytes, sizeof bytes);
    EXPECT_FALSE(s.readBytes(out, 4));
    EXPECT_EQ(out[0], 9) << "a short read copies nothing";
}

TEST(ResourceStreamTest, MissingResourceGivesAnEmptyFailedStream) {
    // Tests do not link the packs: resource 778 is absent here.
    ResourceStream s;
    EXPECT_FALSE(s.open(778));
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.readU16(), 0);
    // A second unknown id fails as well.
    EXPECT_FALSE(s.open(4242));
}

// The file holds 34 12, so a little-endian U16 reads 0x1234. After the file is removed, reopening
// by path fails and leaves the stream failed.
TEST(ResourceStreamTest, OpensAFileCopy) {
    const char* path = "resource_stream_test.bin";
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fputc(0x34, f);
    std::fputc(0x12, f);
    std::fclose(f);
    ResourceStream s;
    ASSERT_TRUE(s.openFile(path));
    EXPECT_EQ(s.length(), 2u);
    EXPECT_EQ(s.readU16(), 0x1234);
    std::remove(path);
    EXPECT_FALSE(s.openFile(path));
    EXPECT_TRUE(s.failed());
}

}  // namespace
