// libFuzzer target for the BWL decoder: any bytes as a stream, decoded with
// the texture bank's settings and with a depth and byte order picked from
// the input's length; a second decode through the same object must give the
// same pixels, since only buffer capacity may carry over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bwl/bwl_decoder.h"

namespace {

// Decoded images larger than this get a destination that is too small, which
// keeps the fuzzer's memory in check and exercises the refusal.
constexpr size_t kMaxOutputBytes = size_t(1) << 20;

void decodeTwice(bwl::BwlDecoder& decoder, const uint8_t* data, size_t size) {
    bwl::BwlHeader header;
    const bool headerOk = bwl::readHeader(data, size, &header).ok();
    const size_t needed = headerOk ? decoder.outputByteCountFor(header) : 0;
    std::vector<uint8_t> first(needed <= kMaxOutputBytes ? needed : 16);
    if (!decoder.decode(data, size, first.data(), first.size()).ok()) return;
    std::vector<uint8_t> second(first.size());
    if (!decoder.decode(data, size, second.data(), second.size()).ok() || first != second) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bwl::BwlDecoder bank;
    bank.setBgrOutput(true);
    bank.setOutputBitDepth(0);
    decodeTwice(bank, data, size);

    static constexpr uint32_t kDepths[] = {0, 15, 16, 24, 32};
    bwl::BwlDecoder other;
    other.setRgbOutput(size % 2 == 0);
    other.setOutputBitDepth(kDepths[size % 5]);
    decodeTwice(other, data, size);
    return 0;
}
