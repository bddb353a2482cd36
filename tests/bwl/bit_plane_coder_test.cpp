// Bit-plane coefficient blocks: the shipped caustics block decodes to the
// stated value, the corner cases of the run code, and encoder/decoder
// agreement on random bands.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bwl/bit_plane_coder.h"
#include "bwl/bit_plane_encoder.h"
#include "bwl/byte_writer.h"

namespace {

std::vector<uint8_t> block(uint32_t count, uint32_t planeCount, const std::vector<uint8_t>& bits) {
    std::vector<uint8_t> out;
    bwl::appendU32(out, count);
    bwl::appendU32(out, uint32_t(bits.size()));
    bwl::appendU32(out, planeCount);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// Packs bit strings such as "1 0 1" into little-endian 32-bit words.
std::vector<uint8_t> bitsFrom(const std::string& text) {
    std::vector<uint32_t> words;
    int used = 32;
    for (char c : text) {
        if (c != '0' && c != '1') continue;
        if (used == 32) {
            words.push_back(0);
            used = 0;
        }
        words.back() |= uint32_t(c - '0') << (31 - used++);
    }
    std::vector<uint8_t> out;
    for (uint32_t w : words) bwl::appendU32(out, w);
    return out;
}

bwl::DecodeResult decode(const std::vector<uint8_t>& bytes, std::vector<uint32_t>& coefficients) {
    bwl::BitPlaneCoder coder;
    return coder.decodeBlock(bwl::ByteReader(bytes.data(), bytes.size()), uint32_t(coefficients.size()),
                             coefficients.data());
}

TEST(BitPlaneCoder, CausticsFirstBandDecodesTo345) {
    const std::vector<uint8_t> bytes = block(1, 9, {0x83, 0x30, 0x08, 0x0C, 0x00, 0x83, 0x20, 0x0C});
    std::vector<uint32_t> c(1);
    ASSERT_TRUE(decode(bytes, c).ok());
    EXPECT_EQ(c[0], 345u);
}

TEST(BitPlaneCoder, ZeroPlanesGiveZerosAndReadNothing) {
    std::vector<uint32_t> c(12, 0xDEADBEEF);
    ASSERT_TRUE(decode(block(12, 0, {}), c).ok());
    for (uint32_t v : c) EXPECT_EQ(v, 0u);
}

TEST(BitPlaneCoder, RunsPassOverSignificantCoefficients) {
    // Plane 2, three insignificant: k=0 (a 1-bit field that holds only the
    // sign), flag 1, "0": coefficient 0 turns significant; flag 0 skips one,
    // the field grows to 2 bits; flag 1, "10": a run of 1 closes the pass.
    // Plane 1: k=1, flag 1, "10": the run of 1 passes significant 0 without
    // counting it and insignificant 1, so coefficient 2 turns significant;
    // then the refinement bit "1" of coefficient 0.
    const std::string bits = "00000 1 0  0  1 10"
                             "00001 1 10 1";
    std::vector<uint32_t> c(3);
    ASSERT_TRUE(decode(block(3, 2, bitsFrom(bits)), c).ok());
    EXPECT_EQ(c, (std::vector<uint32_t>{3, 0, 1}));
}

TEST(BitPlaneCoder, EncoderAndDecoderAgreeOnRandomBands) {
    std::mt19937 random(7);
    for (uint32_t count : {1u, 3u, 31u, 32u, 33u, 768u, 12288u}) {
        for (double density : {0.0, 0.02, 0.3, 1.0}) {
            std::vector<uint32_t> original(count);
            std::bernoulli_distribution nonZero(density);
            std::geometric_distribution<uint32_t> magnitude(0.05);
            for (uint32_t& v : original) {
                if (!nonZero(random)) continue;
                v = magnitude(random) + 1;
                if (random() & 1) v |= 0x80000000u;
            }
            std::vector<uint8_t> bytes;
            bwl::encodeCoefficientBlock(original.data(), count, bytes);
            std::vector<uint32_t> decoded(count);
            ASSERT_TRUE(decode(bytes, decoded).ok()) << count << " " << density;
            EXPECT_EQ(decoded, original) << count << " " << density;
        }
    }
}

TEST(BitPlaneCoder, LargeMagnitudesUseAllPlanes) {
    const std::vector<uint32_t> original = {0x7FFFFFFFu, 0x80000001u, 0, 0x40000000u};
    std::vector<uint8_t> bytes;
    bwl::encodeCoefficientBlock(original.data(), 4, bytes);
    std::vector<uint32_t> decoded(4);
    ASSERT_TRUE(decode(bytes, decoded).ok());
    EXPECT_EQ(decoded, original);
}

}  // namespace

// The portable and the BMI2 plane loops must agree on every block, whole or
// damaged: same status, same coefficients. Where the CPU lacks BMI2 there
// is nothing to compare, and the test says it skipped.
TEST(BitPlaneCoder, BitInstructionSetsDecodeAlike) {
    using Ops = bwl::BitPlaneCoder::BitOps;
    if (bwl::BitPlaneCoder::fastestBitOps() == Ops::Portable) GTEST_SKIP() << "this CPU has no BMI2, POPCNT and LZCNT";
    const Ops fastest = Ops::Bmi2;
    std::mt19937 random(11);
    for (uint32_t count : {5u, 64u, 65u, 12288u}) {
        std::vector<uint32_t> original(count);
        std::geometric_distribution<uint32_t> magnitude(0.02);
        for (uint32_t& v : original) v = (random() % 3 == 0) ? ((magnitude(random) + 1) | (random() & 1) << 31) : 0;
        std::vector<uint8_t> bytes;
        bwl::encodeCoefficientBlock(original.data(), count, bytes);
        for (int damage = 0; damage < 40; ++damage) {
            std::vector<uint8_t> damaged = bytes;
            if (damage > 0) damaged[12 + random() % (damaged.size() - 12)] ^= uint8_t(1 << (random() % 8));
            if (damage % 10 == 9) damaged.resize(12 + (damaged.size() - 12) / 2);
            std::vector<uint32_t> portable(count), fast(count);
            const bwl::ByteReader reader(damaged.data(), damaged.size());
            const bwl::DecodeResult a = bwl::BitPlaneCoder(Ops::Portable).decodeBlock(reader, count, portable.data());
            const bwl::DecodeResult b = bwl::BitPlaneCoder(fastest).decodeBlock(reader, count, fast.data());
            ASSERT_EQ(a.status, b.status) << count << " " << damage;
            if (a.ok()) EXPECT_EQ(portable, fast) << count << " " << damage;
            if (damage == 0) EXPECT_EQ(portable, original);
        }
    }
}
