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

// Which coefficients of the band are significant. The insignificant ones are
// an ascending index list, so that skipping a run is a step through it;
// entries that turn significant stay in it as dead positions until they are a
// quarter of it, so that a plane costs about what it promotes rather than a
// copy of the whole list. The significant ones are a bit set (bit i % 64 of
// word i / 64) that the refinement pass walks in index order.
class SignificanceMap {
public:
    void reset(uint32_t count);
    // Coefficient indices, ascending, including dead entries.
    const std::vector<uint32_t>& insignificant() const { return insignificant_; }
    // Ascending positions of the dead entries in insignificant().
    const std::vector<uint32_t>& dead() const { return dead_; }
    const std::vector<uint64_t>& significant() const { return significant_; }
    // Marks the live entries at the given ascending list positions (their
    // coefficients, ascending too) significant.
    void promote(const uint32_t* positions, const uint32_t* coefficients, size_t count);

private:
    void dropDeadEntries();

    std::vector<uint32_t> insignificant_;
    std::vector<uint32_t> dead_;
    std::vector<uint64_t> significant_;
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
    // 1 <= n <= 32, most significant first.
    uint32_t readBits(uint32_t n) {
        if (cachedBits_ < n) loadWord();
        const uint32_t value = uint32_t(cache_ >> (64 - n));
        skipBits(n);
        return value;
    }
    void skipBits(uint32_t n) {  // n <= cachedBits_
        cache_ <<= n;
        cachedBits_ -= n;
    }
    void loadWord();  // appends 32 bits to the cache, which must hold at most 32
    // True once a bit past the end of the data has been taken.
    bool outOfBits() const { return cachedBits_ < phantomBits_; }
    PlaneResult decodePlane(uint32_t* coefficients, uint32_t planeBit);
    bool significancePass(uint32_t* coefficients, uint32_t planeBit);
    void refinementPass(uint32_t* coefficients, uint32_t planeBit);

    // Bit source: words are little-endian u32, read from bit 31 down.
    const uint8_t* nextWord_ = nullptr;
    size_t wordsLeft_ = 0;
    uint64_t cache_ = 0;  // unread bits, left-aligned
    uint32_t cachedBits_ = 0;
    uint32_t phantomBits_ = 0;  // zero bits appended past the end, at the cache's tail

    SignificanceMap map_;
    uint32_t planeCount_ = 0;
    std::vector<uint32_t> promotedPositions_;  // this plane's, in the insignificant list
    std::vector<uint32_t> promoted_;           // and their coefficients
    size_t promotedCount_ = 0;
};

}  // namespace bwl
