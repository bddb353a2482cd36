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

// Which coefficients of the band are significant, kept as two ascending index
// lists: runs count only insignificant coefficients, so skipping a run is a
// step through one list, and the refinement pass walks the other.
class SignificanceMap {
public:
    void reset(uint32_t count);
    const std::vector<uint32_t>& insignificant() const { return insignificant_; }
    const std::vector<uint32_t>& significant() const { return significant_; }
    // Moves the insignificant entries at the given ascending list positions
    // (their coefficients, ascending too) into the significant list.
    void promote(const std::vector<uint32_t>& positions, const std::vector<uint32_t>& coefficients);

private:
    std::vector<uint32_t> insignificant_;
    std::vector<uint32_t> significant_;
    std::vector<uint32_t> merged_;
};

class BitPlaneCoder {
public:
    // Reads one coefficient block (count, bitBytes, planeCount, bit data) and
    // writes its `expectedCount` coefficients, refusing blocks whose count,
    // bit data or run codes disagree with the band.
    DecodeResult decodeBlock(ByteReader block, uint32_t expectedCount, uint32_t* coefficients);
    // Bit planes of the last block decoded: every magnitude is below 2^planeCount.
    uint32_t planeCount() const { return planeCount_; }

private:
    enum class PlaneResult { Ok, BadRun, OutOfBits };

    void beginBand(uint32_t count);
    void setSource(const uint8_t* bits, size_t byteLength);
    uint32_t readBit() { return readBits(1); }
    uint32_t readBits(uint32_t n);  // 1 <= n <= 32, most significant first
    PlaneResult decodePlane(uint32_t* coefficients, uint32_t planeBit);
    bool significancePass(uint32_t* coefficients, uint32_t planeBit);
    void refinementPass(uint32_t* coefficients, uint32_t planeBit);

    // Bit source: words are little-endian u32, read from bit 31 down.
    const uint8_t* nextWord_ = nullptr;
    size_t wordsLeft_ = 0;
    uint64_t cache_ = 0;  // unread bits, left-aligned
    uint32_t cachedBits_ = 0;
    bool outOfBits_ = false;

    SignificanceMap map_;
    uint32_t planeCount_ = 0;
    std::vector<uint32_t> promotedPositions_;  // this plane's, in the insignificant list
    std::vector<uint32_t> promoted_;           // and their coefficients
};

}  // namespace bwl
