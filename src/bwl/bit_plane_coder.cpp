// Bit-plane decoding. Coefficients promoted by a significance pass join the
// significant list only after the refinement pass, which therefore reads one
// bit for exactly the coefficients that were significant before the plane.
#include "bwl/bit_plane_coder.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace bwl {
namespace {

constexpr uint32_t kMaxPlanes = 31;  // bit 31 is the sign

}  // namespace

void SignificanceMap::reset(uint32_t count) {
    insignificant_.resize(count);
    std::iota(insignificant_.begin(), insignificant_.end(), 0u);
    significant_.clear();
}

void SignificanceMap::promote(const std::vector<uint32_t>& positions, const std::vector<uint32_t>& coefficients) {
    if (positions.empty()) return;
    // Close the gaps the promoted entries leave, run by run.
    auto out = insignificant_.begin() + positions.front();
    for (size_t n = 0; n < positions.size(); ++n) {
        const auto from = insignificant_.begin() + positions[n] + 1;
        const auto to = n + 1 < positions.size() ? insignificant_.begin() + positions[n + 1] : insignificant_.end();
        out = std::copy(from, to, out);
    }
    insignificant_.erase(out, insignificant_.end());
    merged_.resize(significant_.size() + coefficients.size());
    std::merge(significant_.begin(), significant_.end(), coefficients.begin(), coefficients.end(), merged_.begin());
    significant_.swap(merged_);
}

void BitPlaneCoder::beginBand(uint32_t count) { map_.reset(count); }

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
    const std::vector<uint32_t>& insignificant = map_.insignificant();
    const uint32_t k = readBits(5);
    uint32_t width = k + 1;
    uint64_t run = uint64_t(1) << k;  // always 2^(width - 1)
    const uint32_t total = uint32_t(insignificant.size());
    uint32_t position = 0;  // in the insignificant list; runs never pass its end
    promotedPositions_.clear();
    promoted_.clear();
    // Out of bits, every flag reads 0 and the doubling runs soon overshoot.
    while (position < total) {
        if (readBit() == 0) {
            if (run > total - position) return false;
            position += uint32_t(run);
            ++width;
            run <<= 1;
            continue;
        }
        const uint32_t code = readBits(width);
        const uint32_t skip = code >> 1;
        if (width > 2) {
            --width;
            run >>= 1;
        }
        if (skip > total - position) return false;
        position += skip;
        if (position == total) break;
        const uint32_t index = insignificant[position];
        coefficients[index] |= planeBit | (code & 1) << 31;
        promotedPositions_.push_back(position);
        promoted_.push_back(index);
        ++position;
    }
    return true;
}

void BitPlaneCoder::refinementPass(uint32_t* coefficients, uint32_t planeBit) {
    const std::vector<uint32_t>& significant = map_.significant();
    const uint32_t plane = uint32_t(std::countr_zero(planeBit));
    size_t n = 0;
    // Whole words at a time while at least 32 bits are due.
    for (; n + 32 <= significant.size(); n += 32) {
        const uint32_t bits = readBits(32);
        for (uint32_t k = 0; k < 32; ++k) coefficients[significant[n + k]] |= ((bits >> (31 - k)) & 1u) << plane;
    }
    for (; n < significant.size(); ++n) coefficients[significant[n]] |= readBit() << plane;
    map_.promote(promotedPositions_, promoted_);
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
    planeCount_ = planeCount;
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
