// Texture pack parsing with explicit bounds checks.
#include "texture_pack_reader.h"

namespace texpack {
namespace {

// A bounds-checked little-endian cursor over the pack bytes.
class Cursor {
public:
    // Parses a pack in two passes over one Cursor. readPack reads the entry count and every header
    // through readHeader, then walks the payloads in the same order. Each payload's length comes
    // from its own BMP or BWL header via payloadExtent, not from the stored payload length. Cursor
    // reads little-endian integers and NUL-terminated strings and refuses reads past the end, so
    // truncation becomes a false return. decodeBmp and viewBwlPayload reuse the same header checks
    // for callers that want pixels or the raw stream.
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool u16(uint16_t* v) {
        if (remaining() < 2) return false;
        *v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t* v) {
        uint16_t lo, hi;
        // Checking all 4 bytes up front keeps a failed read from consuming the first half.
        if (remaining() < 4 || !u16(&lo) || !u16(&hi)) return false;
        *v = lo | static_cast<uint32_t>(hi) << 16;
        return true;
    }
    bool string(std::string* s, size_t maxLength) {
        s->clear();
        while (pos_ < size_ && data_[pos_] != 0) {
            // A string longer than maxLength fails before its next byte is taken. With maxLength
            // 99, a 99-character name passes and a 100th character fails.
            if (s->size() == maxLength) return false;
            s->push_back(static_cast<char>(data_[pos_++]));
        }
        // Running out of bytes before a NUL is a failure, so an unterminated string is never
        // accepted.
        if (pos_ == size_) return false;
        ++pos_;  // the NUL
        return true;
    }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    // skip does no bounds check; each caller here skips only lengths already checked against the
    // bytes present.
    void skip(size_t n) { pos_ += n; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

bool failWith(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool readHeader(Cursor& in, ReadEntry* out) {
    PackEntry& e = out->entry;
    uint16_t frameCount = 0;
    // Fields are read in the writer's stored order, and the first short or overlong read fails the
    // whole header.
    if (!in.u16(&e.type) || !in.string(&e.name, kMaxNameLength) || !in.u16(&e.reserved1) ||
        !in.u32(&e.reserved2) || !in.u16(&e.reserved3) || !in.u32(&e.reserved4) || !in.u16(&frameCount)) {
        return false;
    }
    if (frameCount > kMaxFrames) return false;
    // The period, mode and frame names are present only when frameCount is nonzero, matching
    // putHeader.
    if (frameCount != 0) {
        if (!in.u16(&e.framePeriodMs) || !in.u16(&e.overlayMode)) return false;
        e.frameNames.resize(frameCount);
        for (std::string& frame : e.frameNames) {
            if (!in.string(&frame, kMaxFrameNameLength)) return false;
        }
    }
    return in.u16(&e.mipmaps) && in.u16(&e.greyMap) && in.u16(&e.constantAlpha) && in.u16(&e.luminanceAlpha) &&
           in.u16(&e.alphaValue) && in.u16(&e.colorKey) && in.u16(&e.keyRed) && in.u16(&e.keyGreen) &&
           in.u16(&e.keyBlue) && in.u32(&out->storedPayloadLength);
}

struct BmpHeader {
    uint32_t width = 0, height = 0, rowBytes = 0;
};

bool readBmpHeader(const uint8_t* data, size_t size, BmpHeader* h, std::string* error) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return failWith(error, "not a BMP");
    Cursor in(data, size);
    // Skips the magic, file size and two reserved u16s to reach the pixel data offset. The size
    // check above keeps these fixed reads within the first 54 bytes.
    in.skip(10);
    uint32_t offset, infoSize, compression;
    uint16_t planes, bits;
    in.u32(&offset);
    in.u32(&infoSize);
    in.u32(&h->width);
    in.u32(&h->height);
    in.u16(&planes);
    in.u16(&bits);
    in.u32(&compression);
    if (offset != 54 || infoSize != 40 || bits != 24 || compression != 0) {
        return failWith(error, "BMP is not 24-bit uncompressed with 54-byte headers");
    }
    if (h->width == 0 || h->height == 0 || h->width > kMaxImageSide || h->height > kMaxImageSide) {
        return failWith(error, "BMP size out of range");
    }
    // Rows are padded to 4 bytes: width 5 needs 15 bytes, rounded up to 16.
    h->rowBytes = (h->width * 3 + 3) & ~3u;
    // size is at least 54 here, so the subtraction cannot wrap. Bytes past the declared rows are
    // not part of this payload.
    if (size - 54 < static_cast<size_t>(h->rowBytes) * h->height) return failWith(error, "BMP pixels truncated");
    return true;
}

bool payloadExtent(const PackEntry& e, const uint8_t* data, size_t size, size_t* extent, std::string* error) {
    if (isBwlName(e.name)) {
        BwlPayloadView view;
        if (!viewBwlPayload(data, size, &view, error)) return false;
        *extent = 8 + static_cast<size_t>(view.byteCount);
        return true;
    }
    BmpHeader h;
    if (!readBmpHeader(data, size, &h, error)) return false;
    *extent = 54 + static_cast<size_t>(h.rowBytes) * h.height;
    return true;
}

}  // namespace

bool viewBwlPayload(const uint8_t* data, size_t size, BwlPayloadView* view, std::string* error) {
    Cursor in(data, size);
    uint16_t w, h;
    if (!in.u32(&view->byteCount) || !in.u16(&w) || !in.u16(&h)) return failWith(error, "BWL wrapper truncated");
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return failWith(error, "BWL size out of range");
    // remaining now counts only what follows the 8-byte wrapper, so byteCount must fit in it.
    if (in.remaining() < view->byteCount) return failWith(error, "BWL stream truncated");
    view->width = w;
    view->height = h;
    view->stream = data + 8;
    return true;
}

bool decodeBmp(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint8_t>* rgbTopFirst,
               std::string* error) {
    BmpHeader h;
    if (!readBmpHeader(data, size, &h, error)) return false;
    *width = static_cast<int>(h.width);
    *height = static_cast<int>(h.height);
    rgbTopFirst->resize(static_cast<size_t>(h.width) * h.height * 3);
    for (uint32_t y = 0; y < h.height; ++y) {
        // BMP stores rows bottom first, so output row y reads stored row height-1-y: with height
        // 4, row 0 comes from stored row 3. Each pixel is also reordered from BGR to RGB.
        const uint8_t* row = data + 54 + static_cast<size_t>(h.height - 1 - y) * h.rowBytes;
        uint8_t* dst = rgbTopFirst->data() + static_cast<size_t>(y) * h.width * 3;
        for (uint32_t x = 0; x < h.width; ++x) {
            dst[3 * x] = row[3 * x + 2];
            dst[3 * x + 1] = row[3 * x + 1];
            dst[3 * x + 2] = row[3 * x];
        }
    }
    return true;
}

bool readPack(const uint8_t* data, size_t size, ReadPack* pack, std::string* error) {
    pack->entries.clear();
    Cursor in(data, size);
    uint16_t count;
    if (!in.u16(&count)) return failWith(error, "pack too short");
    if (count > kMaxEntries) return failWith(error, "too many entries");
    pack->entries.resize(count);
    for (uint16_t i = 0; i < count; ++i) {
        if (!readHeader(in, &pack->entries[i])) return failWith(error, "header " + std::to_string(i) + " is damaged");
    }
    // The headers end here and the first payload begins.
    pack->headerSectionSize = in.position();
    for (ReadEntry& r : pack->entries) {
        size_t extent = 0;
        std::string why;
        // Each payload is measured from the current position with only the remaining bytes as its
        // bounds, so a declared size larger than the rest of the pack fails.
        if (!payloadExtent(r.entry, data + in.position(), in.remaining(), &extent, &why)) {
            return failWith(error, r.entry.name + ": " + why);
        }
        r.payloadOffset = in.position();
        r.entry.payload.assign(data + in.position(), data + in.position() + extent);
        in.skip(extent);
    }
    // Trailing bytes fail the parse, so the payload extents must cover the pack exactly.
    if (in.remaining() != 0) return failWith(error, "bytes left after the last payload");
    return true;
}

}  // namespace texpack
