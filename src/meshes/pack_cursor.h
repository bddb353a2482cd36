// PackCursor: a forward little-endian reader over a byte range that never
// reads past its end. A read beyond the end yields 0 and marks the cursor
// as short, so a parser can walk a truncated pack and check once per step.
// Depends on nothing but the standard library.
#pragma once
#include <cstddef>
#include <cstdint>

class PackCursor {
public:
    PackCursor(const uint8_t* data, size_t length) : data_(data), length_(data ? length : 0) {}

    bool shortRead() const { return short_; }
    size_t position() const { return position_; }

    uint8_t u8() {
        if (!has(1)) return 0;
        return data_[position_++];
    }
    uint16_t u16() {
        if (!has(2)) return 0;
        const uint16_t value = uint16_t(data_[position_] | data_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }
    uint32_t u32() {
        if (!has(4)) return 0;
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | data_[position_ + i];
        position_ += 4;
        return value;
    }
    void skip(size_t count) {
        if (has(count)) position_ += count;
    }

    // Reads a NUL-terminated string, keeping at most `capacity` - 1 bytes
    // plus the NUL in `out`. Returns the string's full length (without the
    // NUL), so a caller can tell an over-long string by length >= capacity.
    size_t string(char* out, size_t capacity) {
        size_t length = 0;
        for (uint8_t byte = u8(); byte != 0 && !short_; byte = u8(), ++length) {
            if (length + 1 < capacity) out[length] = char(byte);
        }
        if (capacity > 0) out[length < capacity ? length : capacity - 1] = '\0';
        return length;
    }

private:
    bool has(size_t count) {
        if (!short_ && count <= length_ - position_) return true;
        short_ = true;
        position_ = length_;
        return false;
    }

    const uint8_t* data_;
    size_t length_;
    size_t position_ = 0;
    bool short_ = false;
};
