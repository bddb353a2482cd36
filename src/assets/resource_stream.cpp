/*
 * Implements the bounds-checked cursor. Each open goes through reset, which drops any owned file
 * copy, sets the data and length, and rewinds. Every read, seek and skip tests its range first, so
 * once failed_ is set, each later read returns 0 or null without touching data_. openFile keeps
 * its bytes in fileCopy_ and points data_ at them; open and openBytes point at bytes that
 * something else keeps alive. The pack loaders share the one global instance, resourceStream.
 */
#include "assets/resource_stream.h"

#include <cstdio>
#include <cstring>

#include "assets/embedded_resources.h"
#include "program/diagnostics.h"

ResourceStream resourceStream;

namespace {

// The stream's position is a signed 32-bit offset, so no resource may be longer.
constexpr size_t kMaxLength = 0x7fffffff;

}  // namespace

// A null pointer forces length 0 whatever length says, and a length past kMaxLength leaves an
// empty stream that starts out failed.
void ResourceStream::reset(const uint8_t* data, size_t length) {
    fileCopy_.clear();
    data_ = data;
    length_ = data == nullptr ? 0 : length;
    position_ = 0;
    failed_ = length_ > kMaxLength;
    if (failed_) length_ = 0;
}

bool ResourceStream::open(int resourceId) {
    EmbeddedResource resource = findEmbeddedResource(resourceId & 0xffff);
    reset(resource.data, resource.length);
    if (resource.data == nullptr) {
        diagnostics::print("resource %d is not linked into this program", resourceId & 0xffff);
        failed_ = true;
        return false;
    }
    return !failed_;
}

void ResourceStream::openBytes(const uint8_t* data, size_t length) { reset(data, length); }

bool ResourceStream::openFile(const std::string& path) {
    reset(nullptr, 0);
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t block[65536];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
        bool readError = std::ferror(file) != 0;
        std::fclose(file);
        if (!readError) {
            fileCopy_ = std::move(bytes);
            data_ = fileCopy_.data();
            length_ = fileCopy_.size() > kMaxLength ? 0 : fileCopy_.size();
            return true;
        }
    }
    diagnostics::print("cannot read %s", path.c_str());
    failed_ = true;
    return false;
}

bool ResourceStream::take(size_t n) {
    // Subtracting the position from the length, instead of adding n to the position, cannot wrap,
    // because the position never passes length_. With length 10 and position 8, n = 2 passes,
    // while n = 3 fails and the failure sticks.
    if (failed_ || n > length_ - static_cast<size_t>(position_)) {
        failed_ = true;
        return false;
    }
    return true;
}

uint8_t ResourceStream::readU8() {
    if (!take(1)) return 0;
    return data_[position_++];
}

uint16_t ResourceStream::readU16() {
    if (!take(2)) return 0;
    const uint8_t* p = data_ + position_;
    position_ += 2;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ResourceStream::readU32() {
    if (!take(4)) return 0;
    const uint8_t* p = data_ + position_;
    position_ += 4;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool ResourceStream::readBytes(uint8_t* destination, size_t n) {
    const uint8_t* span = readSpan(n);
    if (span == nullptr) return false;
    if (n > 0) std::memcpy(destination, span, n);
    return true;
}

const uint8_t* ResourceStream::readSpan(size_t n) {
    static const uint8_t kNothing = 0;
    if (!take(n)) return nullptr;
    // kNothing gives a zero-length read on null data a non-null result, so the caller can tell
    // that success apart from the null of a failure.
    const uint8_t* span = data_ != nullptr ? data_ + position_ : &kNothing;
    position_ += static_cast<int32_t>(n);
    return span;
}

void ResourceStream::seek(int32_t pos) {
    if (failed_ || pos < 0 || static_cast<size_t>(pos) > length_) {
        failed_ = true;
        return;
    }
    position_ = pos;
}

void ResourceStream::skip(int64_t n) {
    // Compared against what lies on either side, so no sum can overflow.
    bool inside = n >= 0 ? static_cast<uint64_t>(n) <= length_ - static_cast<size_t>(position_) : n >= -int64_t{position_};
    if (failed_ || !inside) {
        failed_ = true;
        return;
    }
    position_ += static_cast<int32_t>(n);
}
