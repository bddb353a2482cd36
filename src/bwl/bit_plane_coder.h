// Decoder of BWL coefficient blocks: sign-magnitude integers coded bit plane by
// bit plane, most significant first, each plane a significance pass (adaptive
// run lengths over the not yet significant coefficients, with signs) and a
// refinement pass (one bit per coefficient significant before the plane).
// All working state lives in the object, so separate coders can run at once.
// Depends on: bwl/byte_reader.h, bwl/bwl_format.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bwl/bwl_format.h"
#include "bwl/byte_reader.h"

namespace bwl {

// The coder's reusable buffers; they only grow.
struct BitPlaneBuffers {
    // The block's bit data as one big-endian bit string, with zero padding
    // so that whole 64-bit loads never leave it.
    std::vector<uint8_t> bits;
    // Coefficients significant before the current plane: coefficient i is
    // bit 63 - i % 64 of word i / 64, so that bit order is stream order.
    std::vector<uint64_t> significant;
    // Coefficients that turn significant in the current plane, laid out
    // like `significant`.
    std::vector<uint64_t> promoted;
    // 0, 1, 2, ...: where coefficients go when the caller gives no slots.
    std::vector<uint32_t> identity;
};

class BitPlaneCoder {
public:
    // The bit instructions the plane loops are built with. Both decode every
    // block identically; Bmi2 (POPCNT, LZCNT and PDEP) is much faster where
    // the CPU has it, Portable runs everywhere.
    enum class BitOps { Portable, Bmi2 };
    static BitOps fastestBitOps();

    explicit BitPlaneCoder(BitOps ops = fastestBitOps()) : ops_(ops) {}

    // Reads one coefficient block (count, bitBytes, planeCount, bit data) and
    // writes its `expectedCount` coefficients, refusing blocks whose count,
    // bit data or run codes disagree with the band. Coefficient k goes to
    // coefficients[slots[k]] (slots: a permutation of 0 .. expectedCount - 1,
    // so that the caller gets them in the order it reads them), or to
    // coefficients[k] without slots.
    DecodeResult decodeBlock(ByteReader block, uint32_t expectedCount, uint32_t* coefficients,
                             const uint32_t* slots = nullptr);
    // Bit planes of the last block decoded: every magnitude is below 2^planeCount.
    uint32_t planeCount() const { return planeCount_; }

private:
    BitOps ops_;
    uint32_t planeCount_ = 0;
    BitPlaneBuffers buffers_;
};

}  // namespace bwl
