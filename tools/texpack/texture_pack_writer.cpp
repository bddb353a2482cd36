// Texture pack serialisation.
#include "texture_pack_writer.h"

namespace texpack {
namespace {

// Serialises entries into the pack layout. writePack first validates every entry with checkEntry
// and sizes the output with headerSectionSize. It then emits the count, all headers through
// putHeader, and all payloads in entry order. The put helpers append little-endian integers and
// NUL-terminated strings. bmpPayload and bwlPayload build the two payload kinds, which the reader
// measures by their own headers, and isBwlName picks between them by the entry name.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    // The low half is written first, matching the little-endian u16 layout.
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

void putString(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

bool validName(const std::string& name, size_t maxLength) {
    // Names must be non-empty and free of NUL, because a NUL ends the stored string. The length
    // limits are the ones the reader enforces.
    return !name.empty() && name.size() <= maxLength && name.find('\0') == std::string::npos;
}

std::string checkEntry(const PackEntry& e) {
    if (!validName(e.name, kMaxNameLength)) return "bad name \"" + e.name + "\"";
    if (e.frameNames.size() > kMaxFrames) return e.name + ": too many overlay frames";
    for (const std::string& frame : e.frameNames) {
        if (!validName(frame, kMaxFrameNameLength)) return e.name + ": bad frame name \"" + frame + "\"";
    }
    // payloadLength is stored as a u32, so a larger payload cannot be described.
    if (e.payload.size() > UINT32_MAX) return e.name + ": payload too large";
    return {};
}

void putHeader(std::vector<uint8_t>& out, const PackEntry& e) {
    putU16(out, e.type);
    putString(out, e.name);
    putU16(out, e.reserved1);
    putU32(out, e.reserved2);
    putU16(out, e.reserved3);
    putU32(out, e.reserved4);
    // putU16 keeps only the low 16 bits; checkEntry has already limited the frame count to
    // kMaxFrames.
    putU16(out, static_cast<uint32_t>(e.frameNames.size()));
    // The period, mode and frame names are written only when frames exist, and readHeader expects
    // them only then.
    if (!e.frameNames.empty()) {
        putU16(out, e.framePeriodMs);
        putU16(out, e.overlayMode);
        for (const std::string& frame : e.frameNames) putString(out, frame);
    }
    putU16(out, e.mipmaps);
    putU16(out, e.greyMap);
    putU16(out, e.constantAlpha);
    putU16(out, e.luminanceAlpha);
    putU16(out, e.alphaValue);
    putU16(out, e.colorKey);
    putU16(out, e.keyRed);
    putU16(out, e.keyGreen);
    putU16(out, e.keyBlue);
    putU32(out, static_cast<uint32_t>(e.payload.size()));
}

}  // namespace

bool isBwlName(const std::string& name) { return !name.empty() && name.back() == 'L'; }

std::vector<uint8_t> bmpPayload(const uint8_t* rgbTopFirst, int width, int height) {
    // Each row is padded to a multiple of 4 bytes. Width 5 gives 15 bytes rounded to 16, so with
    // height 2 the pixel area is 32 bytes and the file is 86.
    uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    putU32(out, 54 + imageBytes);  // file size
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, 54);               // pixel data offset
    putU32(out, 40);               // info header size
    putU32(out, static_cast<uint32_t>(width));
    putU32(out, static_cast<uint32_t>(height));
    putU16(out, 1);                // planes
    putU16(out, 24);               // bits per pixel
    putU32(out, 0);                // no compression
    putU32(out, imageBytes);
    putU32(out, 2835);             // 72 dpi
    putU32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
    // Rows are emitted bottom first with each pixel reversed to BGR, the inverse of decodeBmp.
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = rgbTopFirst + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            out.push_back(row[3 * x + 2]);
            out.push_back(row[3 * x + 1]);
            out.push_back(row[3 * x]);
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> bwlPayload(const std::vector<uint8_t>& stream, int width, int height) {
    std::vector<uint8_t> out;
    out.reserve(8 + stream.size());
    putU32(out, static_cast<uint32_t>(stream.size()));
    // Width and height are stored as u16, so putU16 keeps only their low 16 bits.
    putU16(out, static_cast<uint32_t>(width));
    putU16(out, static_cast<uint32_t>(height));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

size_t headerSectionSize(const std::vector<PackEntry>& entries) {
    // Two bytes hold the count. Each header then takes 38 fixed bytes (thirteen u16 and three u32
    // fields) plus the name and its NUL.
    size_t size = 2;
    for (const PackEntry& e : entries) {
        size += 38 + e.name.size() + 1;
        if (!e.frameNames.empty()) {
            // The frame period and overlay mode add 4 bytes, then each frame name is added with
            // its NUL.
            size += 4;
            for (const std::string& frame : e.frameNames) size += frame.size() + 1;
        }
    }
    return size;
}

bool writePack(const std::vector<PackEntry>& entries, std::vector<uint8_t>* out, std::string* error) {
    // out is cleared first, so it is empty after any failure.
    out->clear();
    auto failWith = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Every entry is checked before any byte is written, so a bad entry never leaves a partial
    // pack.
    if (entries.size() > kMaxEntries) return failWith("too many entries");
    size_t total = headerSectionSize(entries);
    for (const PackEntry& e : entries) {
        std::string problem = checkEntry(e);
        if (!problem.empty()) return failWith(problem);
        total += e.payload.size();
    }
    // Reserving the exact total means the vector grows at most once while writing.
    out->reserve(total);
    putU16(*out, static_cast<uint32_t>(entries.size()));
    for (const PackEntry& e : entries) putHeader(*out, e);
    for (const PackEntry& e : entries) out->insert(out->end(), e.payload.begin(), e.payload.end());
    return true;
}

}  // namespace texpack
