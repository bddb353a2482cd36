// ResourceStream: the forward-reading little-endian cursor through which the
// texture and model pack loaders read the packs linked into the program
// (resources 778 and 777, see assets/embedded_resources.h), or bytes a test
// or tool hands over. Every read is bounds-checked: a read past the end
// returns 0, reads nothing and marks the stream failed, so a loader can stop
// cleanly with what it has. Depends on the embedded resources and the
// program's diagnostics (a resource or file it cannot read gets a line).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ResourceStream {
public:
    // Opens the embedded resource with the low 16 bits of resourceId. A
    // missing resource leaves an empty, failed stream and returns false.
    bool open(int resourceId);
    // Opens bytes the caller keeps alive while the stream reads them.
    void openBytes(const uint8_t* data, size_t length);
    // Reads a whole file and opens a copy of it; false (empty, failed
    // stream) when it cannot be read.
    bool openFile(const std::string& path);

    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    // Copies n bytes to destination; on a short stream copies nothing.
    bool readBytes(uint8_t* destination, size_t n);
    // The next n bytes in place (valid while the stream's data lives), or
    // null on a short stream.
    const uint8_t* readSpan(size_t n);

    // The bytes being read (for readers that take their own cursor).
    const uint8_t* data() const { return data_; }
    int32_t position() const { return position_; }
    size_t length() const { return length_; }
    size_t remaining() const { return failed_ ? 0 : length_ - static_cast<size_t>(position_); }
    void seek(int32_t pos);
    void skip(int64_t n);

    // True once a read, seek or skip went outside the data; stays true
    // until the next open.
    bool failed() const { return failed_; }
    bool atEnd() const { return failed_ || static_cast<size_t>(position_) == length_; }

private:
    void reset(const uint8_t* data, size_t length);
    bool take(size_t n);

    const uint8_t* data_ = nullptr;
    int32_t position_ = 0;
    size_t length_ = 0;
    bool failed_ = false;
    std::vector<uint8_t> fileCopy_;
};

extern ResourceStream resourceStream;
