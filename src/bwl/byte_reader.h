// Bounds-checked little-endian reader over a byte range; every read either
// stays inside the range or fails without moving.
// Depends on: nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bwl {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    const uint8_t* data() const { return data_; }
    size_t remaining() const { return size_; }

    bool readU32(uint32_t* value) {
        if (size_ < 4) return false;
        *value = uint32_t(data_[0]) | uint32_t(data_[1]) << 8 | uint32_t(data_[2]) << 16 | uint32_t(data_[3]) << 24;
        advance(4);
        return true;
    }

    bool readF32(float* value) {
        uint32_t bits = 0;
        if (!readU32(&bits)) return false;
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }

    // Hands the next `count` bytes to `part` and moves past them.
    bool take(size_t count, ByteReader* part) {
        if (size_ < count) return false;
        *part = ByteReader(data_, count);
        advance(count);
        return true;
    }

    // A u32 length followed by that many bytes.
    bool takeRecord(ByteReader* part) {
        ByteReader saved = *this;
        uint32_t length = 0;
        if (readU32(&length) && take(length, part)) return true;
        *this = saved;
        return false;
    }

private:
    void advance(size_t count) {
        data_ += count;
        size_ -= count;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace bwl
