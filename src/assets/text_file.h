// TextFile: reads one file whole into memory at construction and serves its
// bytes through a cursor. Names may use either slash: on this platform every
// '\' becomes '/', so "GFX\\GFX.DAT" opens GFX/GFX.DAT. A file that cannot be
// read leaves the reader empty, and every read then returns -1. Depends on the
// C library's file functions only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TextFile {
public:
    // Files of this size or more are refused: lengths are signed 32-bit.
    static constexpr int64_t kMaxLength = INT32_MAX;

    // Callers that know their files are small pass a tighter limit; a file
    // longer than maxLength is refused like a missing one.
    explicit TextFile(const char* fileName, int64_t maxLength = kMaxLength);

    // Copies min(n, remaining) bytes to destination and advances the cursor;
    // -1 (nothing copied) once the cursor is at the end. A negative n copies
    // nothing and returns 0.
    int32_t read(void* destination, int32_t n);
    // Moves the cursor to pos clamped to 0..length and returns it.
    int32_t seek(int32_t pos);

    // Null when reading failed; an empty file gives a non-null, empty buffer.
    const unsigned char* data() const;
    int32_t length() const { return static_cast<int32_t>(bytes_.size()); }
    int32_t position() const { return position_; }
    const std::string& path() const { return path_; }

private:
    void load(int64_t maxLength);

    std::string path_;
    std::vector<unsigned char> bytes_;
    bool loaded_ = false;
    int32_t position_ = 0;
};
