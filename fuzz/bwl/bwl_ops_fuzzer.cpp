// libFuzzer target for the decoder's instruction-set variants, which the
// stream fuzzer only reaches in the CPU's fastest form: any bytes as a
// coefficient block (its own count field names the band, up to 2^16
// coefficients) decoded by the portable and the fastest bit-plane loops, and
// as four float planes written by the portable and the fastest pixel writers
// in a layout picked from the input's length. Both sides must agree byte for
// byte, status included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bwl/bit_plane_coder.h"
#include "bwl/byte_reader.h"
#include "bwl/pixel_layout.h"

namespace {

constexpr uint32_t kMaxCoefficients = 1u << 16;

void compareBitPlaneLoops(const uint8_t* data, size_t size) {
    uint32_t count = 0;
    if (!bwl::ByteReader(data, size).readU32(&count) || count == 0 || count > kMaxCoefficients) return;
    using Ops = bwl::BitPlaneCoder::BitOps;
    std::vector<uint32_t> portable(count), fastest(count);
    const bwl::DecodeResult a =
        bwl::BitPlaneCoder(Ops::Portable).decodeBlock(bwl::ByteReader(data, size), count, portable.data());
    const bwl::DecodeResult b = bwl::BitPlaneCoder(bwl::BitPlaneCoder::fastestBitOps())
                                    .decodeBlock(bwl::ByteReader(data, size), count, fastest.data());
    if (a.status != b.status || (a.ok() && portable != fastest)) std::abort();
}

void comparePixelWriters(const uint8_t* data, size_t size) {
    const size_t count = size / (4 * sizeof(float));
    std::vector<float> planes[4];
    for (size_t c = 0; c < 4; ++c) {
        planes[c].resize(count);
        if (count > 0) std::memcpy(planes[c].data(), data + c * count * sizeof(float), count * sizeof(float));
    }
    const float* const pointers[4] = {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data()};
    const uint32_t layout = uint32_t(size % bwl::kPixelLayoutCount);
    const bool transform = (size / bwl::kPixelLayoutCount) % 2 == 1;
    const size_t bytes = count * bwl::bytesPerPixelOf(layout);
    std::vector<uint8_t> portable(bytes), fastest(bytes);
    bwl::writePixels(bwl::PixelLayout(layout), transform, pointers, count, portable.data(), bwl::PixelOps::Portable);
    bwl::writePixels(bwl::PixelLayout(layout), transform, pointers, count, fastest.data());
    if (portable != fastest) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    compareBitPlaneLoops(data, size);
    comparePixelWriters(data, size);
    return 0;
}
