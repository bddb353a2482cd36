// Whole-file reader: one open, one length query, one read.
#include "assets/text_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

TextFile::TextFile(const char* fileName, int64_t maxLength) : path_(fileName ? fileName : "") {
    std::replace(path_.begin(), path_.end(), '\\', '/');
    // The caller's limit can only tighten kMaxLength, never loosen it, so every accepted length
    // fits the int32_t that length() returns.
    load(std::min(maxLength, kMaxLength));
}

void TextFile::load(int64_t maxLength) {
    FILE* file = std::fopen(path_.c_str(), "rb");
    if (file == nullptr) return;
    long size = -1;
    // The size comes from ftell after seeking to the end. A failure leaves it at -1, so the file
    // is refused and loaded_ stays false.
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size >= 0 && size <= maxLength && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes_.resize(static_cast<size_t>(size));
        // The length is the count the read really returned.
        bytes_.resize(std::fread(bytes_.data(), 1, bytes_.size(), file));
        loaded_ = true;
    }
    std::fclose(file);
}

const unsigned char* TextFile::data() const {
    static const unsigned char noBytes[1] = {0};
    if (!loaded_) return nullptr;
    return bytes_.empty() ? noBytes : bytes_.data();
}

int32_t TextFile::read(void* destination, int32_t n) {
    // This also holds for an empty or unloaded file, so every read of one returns -1 at once.
    if (position_ >= length()) return -1;
    if (n <= 0) return 0;
    const int32_t count = std::min(n, length() - position_);
    std::memcpy(destination, bytes_.data() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int32_t TextFile::seek(int32_t pos) {
    position_ = std::clamp(pos, 0, length());
    return position_;
}
