// Bit-plane decoding. Coefficients promoted by a significance pass join the
// significant set only after the refinement pass, which therefore reads one
// bit for exactly the coefficients that were significant before the plane.
#include "bwl/bit_plane_coder.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace bwl {
namespace {

constexpr uint32_t kMaxPlanes = 31;  // bit 31 is the sign

// Merges two ascending runs without branching on their values: the two
// lists interleave unpredictably, which would make a branchy merge mispredict
// on most entries.
void mergeAscending(const uint32_t* a, size_t aCount, const uint32_t* b, size_t bCount, uint32_t* out) {
    const uint32_t* aEnd = a + aCount;
    const uint32_t* bEnd = b + bCount;
    while (a < aEnd && b < bEnd) {
        const bool takeB = *b < *a;
        *out++ = takeB ? *b : *a;
        a += !takeB;
        b += takeB;
    }
    out = std::copy(a, aEnd, out);
    std::copy(b, bEnd, out);
}

}  // namespace

void SignificanceMap::reset(uint32_t count) {
    insignificant_.resize(count);
    std::iota(insignificant_.begin(), insignificant_.end(), 0u);
    dead_.clear();
    significant_.assign((size_t(count) + 63) / 64, 0);
}

void SignificanceMap::dropDeadEntries() {
    auto out = insignificant_.begin() + dead_.front();
    for (size_t n = 0; n < dead_.size(); ++n) {
        const auto from = insignificant_.begin() + dead_[n] + 1;
        const auto to = n + 1 < dead_.size() ? insignificant_.begin() + dead_[n + 1] : insignificant_.end();
        out = std::copy(from, to, out);
    }
    insignificant_.erase(out, insignificant_.end());
    dead_.clear();
}

void SignificanceMap::promote(const uint32_t* positions, const uint32_t* coefficients, size_t count) {
    if (count == 0) return;
    merged_.resize(dead_.size() + count);
    mergeAscending(dead_.data(), dead_.size(), positions, count, merged_.data());
    dead_.swap(merged_);
    if (dead_.size() * 4 > insignificant_.size()) dropDeadEntries();
    for (size_t n = 0; n < count; ++n) significant_[coefficients[n] >> 6] |= uint64_t(1) << (coefficients[n] & 63);
}

void BitPlaneCoder::beginBand(uint32_t count) { map_.reset(count); }

void BitPlaneCoder::setSource(const uint8_t* bits, size_t byteLength) {
    nextWord_ = bits;
    wordsLeft_ = byteLength / 4;
    cache_ = 0;
    cachedBits_ = 0;
    phantomBits_ = 0;
}

void BitPlaneCoder::loadWord() {
    // Past the end the source yields zero bits and counts them; a plane that
    // uses one is rejected.
    if (wordsLeft_ == 0) {
        phantomBits_ += 32;
    } else {
        const uint32_t word = uint32_t(nextWord_[0]) | uint32_t(nextWord_[1]) << 8 | uint32_t(nextWord_[2]) << 16 |
                              uint32_t(nextWord_[3]) << 24;
        cache_ |= uint64_t(word) << (32 - cachedBits_);
        nextWord_ += 4;
        --wordsLeft_;
    }
    cachedBits_ += 32;
}

bool BitPlaneCoder::significancePass(uint32_t* coefficients, uint32_t planeBit) {
    const uint32_t* list = map_.insignificant().data();
    const uint32_t listSize = uint32_t(map_.insignificant().size());
    const uint32_t* dead = map_.dead().data();
    const uint32_t deadCount = uint32_t(map_.dead().size());
    uint32_t nextDead = 0;
    // Passes `n` live entries from `position`; dead ones on the way do not count.
    const auto passLive = [&](uint32_t position, uint32_t n) {
        uint32_t end = position + n;
        while (nextDead < deadCount && dead[nextDead] < end) ++end, ++nextDead;
        return end;
    };
    const auto firstLive = [&](uint32_t position) {
        while (nextDead < deadCount && dead[nextDead] == position) ++position, ++nextDead;
        return position;
    };
    const uint32_t k = readBits(5);
    uint32_t width = k + 1;
    uint64_t run = uint64_t(1) << k;  // always 2^(width - 1)
    uint32_t remaining = listSize - deadCount;
    uint32_t position = 0;  // in the list; runs never pass its end
    if (promotedPositions_.size() < remaining) {
        promotedPositions_.resize(remaining);
        promoted_.resize(remaining);
    }
    promotedCount_ = 0;
    // Out of bits, every flag reads 0 and the doubling runs soon overshoot.
    while (remaining != 0) {
        // The flag and the code that may follow it are taken from the cache at
        // once.
        if (cachedBits_ < 33) {
            loadWord();
            if (cachedBits_ < 33) loadWord();
        }
        if ((cache_ >> 63) == 0) {
            skipBits(1);
            if (run > remaining) return false;
            position = passLive(position, uint32_t(run));
            remaining -= uint32_t(run);
            ++width;
            run <<= 1;
            continue;
        }
        const uint32_t code = uint32_t((cache_ << 1) >> (64 - width));
        skipBits(1 + width);
        const uint32_t skip = code >> 1;
        if (width > 2) {
            --width;
            run >>= 1;
        }
        if (skip > remaining) return false;
        position = passLive(position, skip);
        remaining -= skip;
        if (remaining == 0) break;
        position = firstLive(position);
        const uint32_t index = list[position];
        coefficients[index] |= planeBit | (code & 1) << 31;
        promotedPositions_[promotedCount_] = position;
        promoted_[promotedCount_++] = index;
        ++position;
        --remaining;
    }
    return true;
}

void BitPlaneCoder::refinementPass(uint32_t* coefficients, uint32_t planeBit) {
    const std::vector<uint64_t>& significant = map_.significant();
    const uint32_t plane = uint32_t(std::countr_zero(planeBit));
    for (size_t word = 0; word < significant.size(); ++word) {
        for (uint64_t bits = significant[word]; bits != 0; bits &= bits - 1)
            coefficients[word * 64 + size_t(std::countr_zero(bits))] |= readBit() << plane;
    }
    map_.promote(promotedPositions_.data(), promoted_.data(), promotedCount_);
}

BitPlaneCoder::PlaneResult BitPlaneCoder::decodePlane(uint32_t* coefficients, uint32_t planeBit) {
    const bool runsFit = significancePass(coefficients, planeBit);
    if (outOfBits()) return PlaneResult::OutOfBits;
    if (!runsFit) return PlaneResult::BadRun;
    refinementPass(coefficients, planeBit);
    return outOfBits() ? PlaneResult::OutOfBits : PlaneResult::Ok;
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
