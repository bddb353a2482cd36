// Little-endian appends to a growing byte buffer, with length fields that are
// written first and filled in once the record they measure is complete.
// Depends on: nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bwl {

inline void putU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

inline void appendU32(std::vector<uint8_t>& out, uint32_t value) {
    out.resize(out.size() + 4);
    putU32(out, out.size() - 4, value);
}

inline void appendF32(std::vector<uint8_t>& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendU32(out, bits);
}

// Reserves a u32 length; returns where it sits.
inline size_t beginLength(std::vector<uint8_t>& out) {
    appendU32(out, 0);
    return out.size() - 4;
}

// Fills the length reserved at `at` with the bytes written since.
inline void endLength(std::vector<uint8_t>& out, size_t at) { putU32(out, at, uint32_t(out.size() - at - 4)); }

}  // namespace bwl
