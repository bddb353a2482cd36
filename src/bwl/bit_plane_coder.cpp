// Bit-plane decoding. The refinement pass only needs the coefficients that
// were significant before the plane, so the ones the significance pass
// promotes are kept in a list and entered into the map after it; that reads
// the same bits as checking each coefficient in turn, but lets both passes
// jump over whole map words.
#include "bwl/bit_plane_coder.h"

#include <algorithm>
#include <bit>

namespace bwl {
namespace {

constexpr uint32_t kMaxPlanes = 31;  // bit 31 is the sign

inline uint32_t highBit(uint32_t offset) { return 0x80000000u >> offset; }

}  // namespace

void SignificanceMap::reset(uint32_t count) {
    usedWords_ = (count + 31) / 32;
    const size_t words = size_t(usedWords_) + 1;
    if (words_.size() < words) words_.resize(words);
    std::fill(words_.begin(), words_.begin() + words, 0u);
}

uint32_t SignificanceMap::passClear(uint32_t position, uint64_t n) const {
    uint32_t index = position >> 5;
    uint32_t clear = ~words_[index] & (0xFFFFFFFFu >> (position & 31));
    for (;;) {
        const uint32_t available = uint32_t(std::popcount(clear));
        if (available >= n) break;
        n -= available;
        if (++index > usedWords_) return index * 32;  // past the band: the caller rejects it
        clear = ~words_[index];
    }
    for (; n > 1; --n) clear &= ~highBit(uint32_t(std::countl_zero(clear)));
    return index * 32 + uint32_t(std::countl_zero(clear)) + 1;
}

uint32_t SignificanceMap::nextClear(uint32_t position) const {
    uint32_t index = position >> 5;
    uint32_t clear = ~words_[index] & (0xFFFFFFFFu >> (position & 31));
    while (clear == 0) {
        if (++index > usedWords_) return index * 32;
        clear = ~words_[index];
    }
    return index * 32 + uint32_t(std::countl_zero(clear));
}

void BitPlaneCoder::beginBand(uint32_t count) {
    count_ = count;
    insignificantCount_ = count;
    map_.reset(count);
}

void BitPlaneCoder::setSource(const uint8_t* bits, size_t byteLength) {
    nextWord_ = bits;
    wordsLeft_ = byteLength / 4;
    cache_ = 0;
    cachedBits_ = 0;
    outOfBits_ = false;
}

uint32_t BitPlaneCoder::readBits(uint32_t n) {
    if (cachedBits_ < n) {
        // Past the end the source yields zero bits and remembers it; the plane
        // is then rejected.
        if (wordsLeft_ == 0) {
            outOfBits_ = true;
        } else {
            const uint32_t word = uint32_t(nextWord_[0]) | uint32_t(nextWord_[1]) << 8 |
                                  uint32_t(nextWord_[2]) << 16 | uint32_t(nextWord_[3]) << 24;
            cache_ |= uint64_t(word) << (32 - cachedBits_);
            nextWord_ += 4;
            --wordsLeft_;
        }
        cachedBits_ += 32;
    }
    const uint32_t value = uint32_t(cache_ >> (64 - n));
    cache_ <<= n;
    cachedBits_ -= n;
    return value;
}

bool BitPlaneCoder::significancePass(uint32_t* coefficients, uint32_t planeBit) {
    const uint32_t k = readBits(5);
    uint32_t width = k + 1;
    uint64_t run = uint64_t(1) << k;  // always 2^(width - 1)
    uint32_t remaining = insignificantCount_;
    uint32_t position = 0;
    newlySignificant_.clear();
    while (remaining != 0) {
        if (readBit() == 0) {
            if (run > remaining) return false;
            position = map_.passClear(position, run);
            if (position > count_) return false;
            remaining -= uint32_t(run);
            ++width;
            run <<= 1;
            continue;
        }
        const uint32_t code = readBits(width);
        const uint32_t skip = code >> 1;
        const uint32_t negative = code & 1;
        if (width > 2) {
            --width;
            run >>= 1;
        }
        if (skip > remaining) return false;
        if (skip != 0) position = map_.passClear(position, skip);
        if (position > count_) return false;
        remaining -= skip;
        if (remaining == 0) break;
        position = map_.nextClear(position);
        if (position >= count_) return false;
        coefficients[position] |= planeBit | negative << 31;
        newlySignificant_.push_back(position);
        --remaining;
        ++position;
    }
    return true;
}

void BitPlaneCoder::refinementPass(uint32_t* coefficients, uint32_t planeBit) {
    for (uint32_t index = 0; index < map_.wordCount(); ++index) {
        for (uint32_t bits = map_.word(index); bits != 0;) {
            const uint32_t offset = uint32_t(std::countl_zero(bits));
            bits &= ~highBit(offset);
            if (readBit()) coefficients[index * 32 + offset] |= planeBit;
        }
    }
    for (uint32_t position : newlySignificant_) map_.set(position);
    insignificantCount_ -= uint32_t(newlySignificant_.size());
}

BitPlaneCoder::PlaneResult BitPlaneCoder::decodePlane(uint32_t* coefficients, uint32_t planeBit) {
    const bool runsFit = significancePass(coefficients, planeBit);
    if (outOfBits_) return PlaneResult::OutOfBits;
    if (!runsFit) return PlaneResult::BadRun;
    refinementPass(coefficients, planeBit);
    return outOfBits_ ? PlaneResult::OutOfBits : PlaneResult::Ok;
}

DecodeResult BitPlaneCoder::decodeBlock(ByteReader block, uint32_t expectedCount, uint32_t* coefficients) {
    uint32_t count = 0, bitBytes = 0, planeCount = 0;
    ByteReader bits;
    if (!block.readU32(&count) || !block.readU32(&bitBytes) || !block.readU32(&planeCount))
        return decodeError(DecodeStatus::Truncated, "coefficient block head is cut short");
    if (count != expectedCount)
        return decodeError(DecodeStatus::Malformed, "coefficient count does not match the band side");
    if (bitBytes % 4 != 0) return decodeError(DecodeStatus::Malformed, "bit data is not whole 32-bit words");
    if (!block.take(bitBytes, &bits)) return decodeError(DecodeStatus::Truncated, "bit data runs past its block");
    if (planeCount > kMaxPlanes) return decodeError(DecodeStatus::Malformed, "more than 31 bit planes");

    std::fill(coefficients, coefficients + count, 0u);
    if (planeCount == 0) return decodeOk();
    beginBand(count);
    setSource(bits.data(), bits.remaining());
    for (uint32_t plane = planeCount; plane-- > 0;) {
        switch (decodePlane(coefficients, 1u << plane)) {
        case PlaneResult::Ok:
            break;
        case PlaneResult::BadRun:
            return decodeError(DecodeStatus::Malformed, "a run is longer than the coefficients left in the band");
        case PlaneResult::OutOfBits:
            return decodeError(DecodeStatus::Truncated, "bit data ends before the last bit plane");
        }
    }
    return decodeOk();
}

}  // namespace bwl
