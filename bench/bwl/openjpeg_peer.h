// The peer codec of the decode benchmark: OpenJPEG (libopenjp2) coding an
// 8-bit RGB picture as a J2K codestream with the reversible 5/3 wavelet and
// the colour transform, at a chosen compressed size, decoded on one thread.
// Depends on: libopenjp2.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bwl_bench {

// Encodes width x height RGB pixels (rows top first) to about targetBytes;
// returns the codestream, empty on failure.
std::vector<uint8_t> encodeJ2k(const std::vector<uint8_t>& rgb, int width, int height, size_t targetBytes);

// Decodes a codestream into interleaved RGB bytes; false on failure.
bool decodeJ2k(const std::vector<uint8_t>& codestream, std::vector<uint8_t>* rgb);

}  // namespace bwl_bench
