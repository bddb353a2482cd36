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

// One bit per coefficient, 32 to a word; coefficient i is word i / 32, mask
// 0x80000000 >> (i % 32).
class SignificanceMap {
public:
    // Clears the bits of `count` coefficients (plus one spare word).
    void reset(uint32_t count);
    void set(uint32_t index) { words_[index >> 5] |= 0x80000000u >> (index & 31); }
    // The position just after the n-th (n >= 1) clear bit at or after `position`.
    uint32_t passClear(uint32_t position, uint64_t n) const;
    // The first clear bit at or after `position`.
    uint32_t nextClear(uint32_t position) const;
    uint32_t wordCount() const { return usedWords_; }
    uint32_t word(uint32_t index) const { return words_[index]; }

private:
    std::vector<uint32_t> words_;
    uint32_t usedWords_ = 0;
};

class BitPlaneCoder {
public:
    // Reads one coefficient block (count, bitBytes, planeCount, bit data) and
    // writes its `expectedCount` coefficients, refusing blocks whose count,
    // bit data or run codes disagree with the band.
    DecodeResult decodeBlock(ByteReader block, uint32_t expectedCount, uint32_t* coefficients);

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
    uint32_t count_ = 0;
    uint32_t insignificantCount_ = 0;
    std::vector<uint32_t> newlySignificant_;  // this plane's, in scan order
};

}  // namespace bwl
