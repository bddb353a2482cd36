// Bit-plane decoding over a significance bit set. A run of the significance
// pass is a search for the n-th clear bit ahead (counted a word at a time,
// then selected inside the word); the refinement pass deposits one word's
// worth of refinement bits at that word's significant coefficients at once.
// Coefficients promoted by a significance pass join the set only after the
// refinement pass, which therefore reads one bit for exactly the
// coefficients that were significant before the plane. The plane loops are
// templates over the bit instructions and are built twice: with POPCNT,
// TZCNT and PDEP, and portably.
#include "bwl/bit_plane_coder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BWL_X86_BIT_OPS 1
#include <immintrin.h>
#endif

namespace bwl {
namespace {

constexpr uint32_t kMaxPlanes = 31;  // bit 31 is the sign

enum class PlaneResult { Ok, BadRun, OutOfBits };

// Loads are whole 64-bit words at any byte, so the bit string carries zero
// padding; the reader stops a pass once it is certainly past the data
// (kGuardBytes beyond it), and the padding covers the two refills that may
// follow the last check.
constexpr size_t kGuardBytes = 16;
constexpr size_t kPaddingBytes = kGuardBytes + 16;

// Reads a big-endian bit string, most significant bit first, keeping 56 to 63
// unread bits in a left-aligned window. A refill needs no branch: it loads
// the 8 bytes at the next unread byte and moves on by the whole bytes that
// fit.
class BitReader {
public:
    BitReader(const uint8_t* padded, size_t dataBytes)
        : begin_(padded), next_(padded), limit_(padded + dataBytes + kGuardBytes), dataBits_(uint64_t(dataBytes) * 8) {}

    void refill() {
        uint64_t bytes = 0;
        std::memcpy(&bytes, next_, sizeof bytes);
        window_ |= fromBigEndian(bytes) >> count_;
        next_ += (63 - count_) >> 3;
        count_ |= 56;
    }
    // The unread bits, left-aligned; at least 56 are valid after a refill.
    uint64_t window() const { return window_; }
    void consume(uint32_t n) {  // n <= bits valid
        window_ <<= n;
        count_ -= n;
    }
    // 1 <= n <= 32 bits, first bit most significant; refills first.
    uint32_t take(uint32_t n) {
        refill();
        const uint32_t value = uint32_t(window_ >> (64 - n));
        consume(n);
        return value;
    }
    // 0 <= n <= 56 bits, first bit most significant; refills first.
    uint64_t takeUpTo56(uint32_t n) {
        refill();
        const uint64_t value = (window_ >> 1) >> (63 - n);
        consume(n);
        return value;
    }
    // 0 <= n <= 64 bits, first bit most significant.
    uint64_t takeLong(uint32_t n) {
        if (n <= 56) return takeUpTo56(n);
        const uint64_t high = takeUpTo56(32);
        return high << (n - 32) | takeUpTo56(n - 32);
    }
    // True once the reader is so far past the data that it has used bits
    // beyond it, and before any load could leave the padding.
    bool overrun() const { return next_ > limit_; }
    bool pastData() const { return uint64_t(next_ - begin_) * 8 - count_ > dataBits_; }

private:
    static uint64_t fromBigEndian(uint64_t bytes) {
        if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(bytes);
        return bytes;
    }

    const uint8_t* begin_;
    const uint8_t* next_;
    const uint8_t* limit_;
    uint64_t dataBits_;
    uint64_t window_ = 0;
    uint32_t count_ = 0;
};

// Copies the block's little-endian 32-bit words, read from bit 31 down, as
// one big-endian bit string followed by the zero padding.
void loadBitString(const uint8_t* words, size_t byteCount, std::vector<uint8_t>& out) {
    if (out.size() < byteCount + kPaddingBytes) out.resize(byteCount + kPaddingBytes);
    uint8_t* dst = out.data();
    for (size_t i = 0; i < byteCount; i += 4) {
        dst[i] = words[i + 3];
        dst[i + 1] = words[i + 2];
        dst[i + 2] = words[i + 1];
        dst[i + 3] = words[i];
    }
    std::fill_n(dst + byteCount, kPaddingBytes, 0);
}

// position[b][n]: the bit number of the n-th set bit (from 0, counted from
// the bottom) of the byte b.
struct SelectInByte {
    uint8_t position[256][8];
    constexpr SelectInByte() : position{} {
        for (uint32_t b = 0; b < 256; ++b)
            for (uint32_t bit = 0, n = 0; bit < 8; ++bit)
                if (b >> bit & 1) position[b][n++] = uint8_t(bit);
    }
};
constexpr SelectInByte kSelectInByte;

struct PortableBitOps {
    // Inline bit counting: without POPCNT the compiler calls a library routine.
    static uint32_t popcount(uint64_t x) {
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return uint32_t((x * 0x0101010101010101u) >> 56);
    }
    static uint32_t trailingZeros(uint64_t x) { return uint32_t(std::countr_zero(x)); }
    // The set bit of x with `below` set bits under it (x has more than that):
    // the byte that holds it from running byte counts, then the bit inside
    // the byte.
    static uint64_t selectBit(uint64_t x, uint32_t below) {
        constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
        uint64_t counts = x - ((x >> 1) & 0x5555555555555555u);
        counts = (counts & 0x3333333333333333u) + ((counts >> 2) & 0x3333333333333333u);
        counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        const uint64_t running = counts * kOnes;  // byte k: set bits in bytes 0..k
        const uint64_t reached = ((running | kHighs) - (below + 1) * kOnes) & kHighs;
        const uint32_t shift = uint32_t(std::countr_zero(reached)) & ~7u;
        const uint32_t inLowerBytes = shift == 0 ? 0 : uint32_t(running >> (shift - 8)) & 0xFF;
        const uint32_t byte = uint32_t(x >> shift) & 0xFF;
        return uint64_t(1) << (shift + kSelectInByte.position[byte][below - inLowerBytes]);
    }
    // The low bits of `bits` spread over the set bits of mask, lowest first.
    static uint64_t deposit(uint64_t bits, uint64_t mask) {
        uint64_t out = 0;
        for (; mask != 0; mask &= mask - 1, bits >>= 1) out |= mask & (0 - mask) & (0 - (bits & 1));
        return out;
    }
};

#ifdef BWL_X86_BIT_OPS
#define BWL_BIT_TARGET gnu::target("bmi,bmi2,popcnt")
struct Bmi2BitOps {
    [[BWL_BIT_TARGET]] static uint32_t popcount(uint64_t x) { return uint32_t(std::popcount(x)); }
    [[BWL_BIT_TARGET]] static uint32_t trailingZeros(uint64_t x) { return uint32_t(_tzcnt_u64(x)); }
    [[BWL_BIT_TARGET]] static uint64_t selectBit(uint64_t x, uint32_t below) { return _pdep_u64(uint64_t(1) << below, x); }
    [[BWL_BIT_TARGET]] static uint64_t deposit(uint64_t bits, uint64_t mask) { return _pdep_u64(bits, mask); }
};
#endif

struct Plane {
    uint32_t* coefficients;
    const uint32_t* slots;  // coefficient k is coefficients[slots[k]]
    uint32_t planeBit;
    uint64_t* significant;  // before this plane
    // The coefficients promoted in this plane, laid out like `significant`;
    // all zero at the start of the plane.
    uint64_t* promoted;
    size_t words;
};

// The significance pass: gives the coefficients it promotes their plane bit
// and sign and marks them in plane.promoted. The reader is worked on as a
// local copy, which the compiler keeps in registers across the coefficient
// stores.
template <typename Ops>
[[gnu::always_inline]] inline PlaneResult significancePass(BitReader& source, const Plane& plane, uint32_t remaining) {
    BitReader reader = source;
    uint32_t width = reader.take(5) + 1;  // the run is always 2^(width - 1)
    // The scan: word `word` of the set, its insignificant coefficients not
    // yet passed as the set bits of `ahead`.
    size_t word = 0;
    uint64_t ahead = ~plane.significant[0];
    uint32_t aheadCount = Ops::popcount(ahead);
    PlaneResult result = PlaneResult::Ok;
    while (remaining != 0) {
        if (reader.overrun()) {
            result = PlaneResult::OutOfBits;
            break;
        }
        reader.refill();
        // The flag and the code that may follow it come from the window at
        // once. The flag is as good as random, so both outcomes are formed
        // and one is chosen with a mask instead of a branch.
        const uint64_t window = reader.window();
        const uint64_t codeMask = 0 - (window >> 63);
        const uint32_t code = uint32_t((window << 1) >> (64 - width));
        // Flag 0 passes a whole run; flag 1 passes code >> 1 and then takes
        // the coefficient after them.
        const uint64_t run = uint64_t(1) << (width - 1);
        const uint64_t passed = ((uint64_t(code >> 1) + 1) & codeMask) | (run & ~codeMask);
        reader.consume(1 + (width & uint32_t(codeMask)));
        width = width + 1 - ((1 + (width > 2)) & uint32_t(codeMask));
        if (passed > remaining) {
            if (!(codeMask != 0 && passed == uint64_t(remaining) + 1)) result = PlaneResult::BadRun;
            break;  // or a run that closes the pass
        }
        remaining -= uint32_t(passed);
        uint64_t left = passed;
        while (aheadCount < left) {
            left -= aheadCount;
            ahead = ~plane.significant[++word];
            aheadCount = Ops::popcount(ahead);
        }
        aheadCount -= uint32_t(left);
        const uint64_t bit = Ops::selectBit(ahead, aheadCount);
        ahead &= bit - 1;
        const uint32_t index = uint32_t(word * 64 + 63 - Ops::trailingZeros(bit));
        plane.coefficients[plane.slots[index]] |= (plane.planeBit | (code & 1) << 31) & uint32_t(codeMask);
        plane.promoted[word] |= bit & codeMask;
    }
    source = reader;
    return result;
}

// The refinement pass, one word of the set at a time: one bit for each
// coefficient that was significant before the plane, deposited at once.
// Each word then takes in the coefficients promoted in the plane; returns
// how many there were through promotedCount.
template <typename Ops>
[[gnu::always_inline]] inline PlaneResult refineAndPromote(BitReader& source, const Plane& plane,
                                                           uint32_t* promotedCount) {
    BitReader reader = source;
    PlaneResult result = PlaneResult::Ok;
    uint32_t count = 0;
    for (size_t word = 0; word < plane.words; ++word) {
        const uint64_t refined = plane.significant[word];
        if (refined != 0) {
            if (reader.overrun()) {
                result = PlaneResult::OutOfBits;
                break;
            }
            uint64_t ones = Ops::deposit(reader.takeLong(Ops::popcount(refined)), refined);
            for (; ones != 0; ones &= ones - 1)
                plane.coefficients[plane.slots[word * 64 + 63 - Ops::trailingZeros(ones)]] |= plane.planeBit;
        }
        count += Ops::popcount(plane.promoted[word]);
        plane.significant[word] = refined | plane.promoted[word];
        plane.promoted[word] = 0;
    }
    source = reader;
    *promotedCount = count;
    return result;
}

template <typename Ops>
[[gnu::always_inline]] inline PlaneResult decodePlanes(BitReader& reader, BitPlaneBuffers& buffers, uint32_t count,
                                                      uint32_t planeCount, uint32_t* coefficients, const uint32_t* slots) {
    const size_t words = (size_t(count) + 63) / 64;
    buffers.significant.assign(words, 0);
    buffers.promoted.assign(words, 0);
    uint64_t* significant = buffers.significant.data();
    uint64_t* promoted = buffers.promoted.data();
    uint32_t insignificant = count;
    for (uint32_t plane = planeCount; plane-- > 0;) {
        const Plane p{coefficients, slots, 1u << plane, significant, promoted, words};
        const PlaneResult runs = significancePass<Ops>(reader, p, insignificant);
        if (reader.pastData()) return PlaneResult::OutOfBits;
        if (runs != PlaneResult::Ok) return runs;
        uint32_t promotedCount = 0;
        if (refineAndPromote<Ops>(reader, p, &promotedCount) != PlaneResult::Ok || reader.pastData())
            return PlaneResult::OutOfBits;
        insignificant -= promotedCount;
    }
    return PlaneResult::Ok;
}

PlaneResult decodePlanesPortable(BitReader& reader, BitPlaneBuffers& buffers, uint32_t count, uint32_t planeCount,
                                 uint32_t* coefficients, const uint32_t* slots) {
    return decodePlanes<PortableBitOps>(reader, buffers, count, planeCount, coefficients, slots);
}

#ifdef BWL_X86_BIT_OPS
[[BWL_BIT_TARGET]] PlaneResult decodePlanesBmi2(BitReader& reader, BitPlaneBuffers& buffers, uint32_t count,
                                                uint32_t planeCount, uint32_t* coefficients, const uint32_t* slots) {
    return decodePlanes<Bmi2BitOps>(reader, buffers, count, planeCount, coefficients, slots);
}
#endif

}  // namespace

BitPlaneCoder::BitOps BitPlaneCoder::fastestBitOps() {
#ifdef BWL_X86_BIT_OPS
    __builtin_cpu_init();
    // Zen 1 and 2 microcode PDEP, slower than the portable loops.
    const bool slowDeposit = __builtin_cpu_is("znver1") || __builtin_cpu_is("znver2");
    if (__builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
        !slowDeposit)
        return BitOps::Bmi2;
#endif
    return BitOps::Portable;
}

DecodeResult BitPlaneCoder::decodeBlock(ByteReader block, uint32_t expectedCount, uint32_t* coefficients,
                                        const uint32_t* slots) {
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
    loadBitString(bits.data(), bits.remaining(), buffers_.bits);
    BitReader reader(buffers_.bits.data(), bits.remaining());
    if (slots == nullptr) {
        std::vector<uint32_t>& identity = buffers_.identity;
        if (identity.size() < count) {
            identity.resize(count);
            std::iota(identity.begin(), identity.end(), 0u);
        }
        slots = identity.data();
    }
    PlaneResult result = PlaneResult::Ok;
#ifdef BWL_X86_BIT_OPS
    if (ops_ == BitOps::Bmi2)
        result = decodePlanesBmi2(reader, buffers_, count, planeCount, coefficients, slots);
    else
#endif
        result = decodePlanesPortable(reader, buffers_, count, planeCount, coefficients, slots);
    switch (result) {
    case PlaneResult::Ok:
        return decodeOk();
    case PlaneResult::BadRun:
        return decodeError(DecodeStatus::Malformed, "a run is longer than the coefficients left in the band");
    case PlaneResult::OutOfBits:
        return decodeError(DecodeStatus::Truncated, "bit data ends before the last bit plane");
    }
    return decodeOk();
}

}  // namespace bwl
