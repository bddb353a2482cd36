// Bit-plane encoding. The run coder is a template over its bit sink so that
// choosing the start length and writing the bits share one description.
#include "bwl/bit_plane_encoder.h"

#include <bit>
#include <cstddef>

#include "bwl/byte_writer.h"

namespace bwl {
namespace {

// Clearing bit 31, the sign, leaves only the magnitude, so negative coefficients do not inflate
// the plane count.
constexpr uint32_t kMagnitudeMask = 0x7FFFFFFFu;
constexpr uint32_t kLargestStartExponent = 24;  // longer first runs only save a bit or two

// Packs bits into 32-bit words from bit 31 down; the last word is padded
// with zeros.
class BitWriter {
public:
    void put(uint32_t value, uint32_t n) {
        for (uint32_t i = n; i-- > 0;) {
            current_ = current_ << 1 | ((value >> i) & 1);
            if (++used_ == 32) flushWord();
        }
    }
    // Pads the last partial word by shifting its bits to the top. For example, 5 bits used are
    // shifted left by 27, leaving the low 27 bits zero.
    const std::vector<uint32_t>& finish() {
        if (used_ != 0) {
            current_ <<= 32 - used_;
            flushWord();
        }
        return words_;
    }

private:
    void flushWord() {
        words_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }
    std::vector<uint32_t> words_;
    uint32_t current_ = 0;
    uint32_t used_ = 0;
};

// Has the same put interface as BitWriter but only adds up the widths, so one start length can be
// costed without writing anything.
class BitCounter {
public:
    void put(uint32_t, uint32_t n) { bits += n; }
    uint64_t bits = 0;
};

// A coefficient that becomes significant in the plane, after `gap`
// insignificant ones.
struct Promotion {
    uint32_t gap;
    uint32_t negative;
};

// Mirrors the decoder's significance pass. The invariant run == 2^(width-1) holds throughout, and
// after skipWholeRuns the gap is below run, so gap << 1 | sign fits in width bits. For k = 1 and a
// gap of 5: run 2 is skipped (flag 0, gap 3, width 3, run 4), then flag 1 and the 3-bit value 6 |
// sign are written, and width drops back to 2.
template <typename Sink>
void codeSignificance(Sink& sink, uint32_t k, const std::vector<Promotion>& promotions, uint32_t tail) {
    sink.put(k, 5);
    uint32_t width = k + 1;
    uint64_t run = uint64_t(1) << k;
    const auto skipWholeRuns = [&](uint64_t& gap) {
        while (gap >= run) {
            sink.put(0, 1);
            gap -= run;
            ++width;
            run <<= 1;
        }
    };
    for (const Promotion& p : promotions) {
        uint64_t gap = p.gap;
        skipWholeRuns(gap);
        sink.put(1, 1);
        sink.put(uint32_t(gap << 1 | p.negative), width);
        if (width > 2) {
            --width;
            run >>= 1;
        }
    }
    // The tail is the insignificant coefficients after the last promotion. If whole runs cover it,
    // no flag is needed. Otherwise a flag-1 skip reaches the last of them, so the decoder promotes
    // nothing and the sign bit is left 0.
    uint64_t gap = tail;
    skipWholeRuns(gap);
    if (gap != 0) {
        sink.put(1, 1);
        sink.put(uint32_t(gap << 1), width);
    }
}

// Runs the real coder into a counter for every k up to the cap. The strict comparison keeps the
// smallest k on a tie.
uint32_t cheapestStartExponent(const std::vector<Promotion>& promotions, uint32_t tail) {
    uint32_t best = 0;
    uint64_t bestBits = UINT64_MAX;
    for (uint32_t k = 0; k <= kLargestStartExponent; ++k) {
        BitCounter counter;
        codeSignificance(counter, k, promotions, tail);
        if (counter.bits < bestBits) {
            bestBits = counter.bits;
            best = k;
        }
    }
    return best;
}

// ORing the magnitudes gives the highest bit in use. For magnitudes 5 and 2, the OR is 7 and
// bit_width gives 3 planes. All zero gives 0 planes and no bit data.
uint32_t planeCountOf(const uint32_t* coefficients, uint32_t count) {
    uint32_t all = 0;
    for (uint32_t i = 0; i < count; ++i) all |= coefficients[i] & kMagnitudeMask;
    return uint32_t(std::bit_width(all));
}

}  // namespace

void encodeCoefficientBlock(const uint32_t* coefficients, uint32_t count, std::vector<uint8_t>& out) {
    const uint32_t planeCount = planeCountOf(coefficients, count);
    BitWriter bits;
    std::vector<uint8_t> significant(count, 0);
    std::vector<Promotion> promotions;
    std::vector<uint32_t> promoted;
    for (uint32_t plane = planeCount; plane-- > 0;) {
        const uint32_t planeBit = 1u << plane;
        promotions.clear();
        promoted.clear();
        uint32_t gap = 0;
        // Already significant coefficients are skipped without adding to the gap, matching the
        // decoder's rule that skips do not count them.
        for (uint32_t i = 0; i < count; ++i) {
            if (significant[i]) continue;
            if (coefficients[i] & planeBit) {
                promotions.push_back({gap, coefficients[i] >> 31});
                promoted.push_back(i);
                gap = 0;
            } else {
                ++gap;
            }
        }
        codeSignificance(bits, cheapestStartExponent(promotions, gap), promotions, gap);
        // This loop runs before promoted ones are marked at the next step, so coefficients that
        // became significant in this plane get no refinement bit until the next plane.
        for (uint32_t i = 0; i < count; ++i)
            if (significant[i]) bits.put((coefficients[i] & planeBit) ? 1 : 0, 1);
        for (uint32_t i : promoted) significant[i] = 1;
    }
    const std::vector<uint32_t>& words = bits.finish();
    appendU32(out, count);
    // Counted as whole 32-bit words, so bitBytes is always a multiple of 4.
    appendU32(out, uint32_t(words.size() * 4));
    appendU32(out, planeCount);
    for (uint32_t word : words) appendU32(out, word);
}

}  // namespace bwl
