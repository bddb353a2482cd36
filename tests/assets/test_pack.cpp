/*
 * Builds asset files as little-endian byte vectors: texture packs, BMP and BWL payloads, and DDS
 * volumes. buildPack writes the entry count, then every header, then every payload in the same
 * order; each header ends with its payload's size, so a reader finds payloads by walking the
 * headers. Entries are usually made with plainEntry or by filling a PackEntrySpec with a
 * bmpPayload or bwlPayload, and `countOverride` lets a test write a count that does not match the
 * entries.
 */
#include "assets/test_pack.h"

#include <cstdio>

#include "bwl/bwl_encoder.h"

namespace test {

namespace {

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low 16 bits first, then the high 16 bits, each little-endian, which gives the usual
// little-endian 32-bit layout.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xffff);
    putU16(out, v >> 16);
}

// Names are NUL-terminated, with no length prefix and no limit, so overlong names can be written.
void putString(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

// Header layout: type, name, four zero fields (u16, u32, u16, u32), the frame count, then period,
// mode and frame names only when there are frames, then nine u16 flags, and finally the payload
// size.
void putHeader(std::vector<uint8_t>& out, const PackEntrySpec& e) {
    putU16(out, e.type);
    putString(out, e.name);
    putU16(out, 0);
    putU32(out, 0);
    putU16(out, 0);
    putU32(out, 0);
    putU16(out, static_cast<uint32_t>(e.frameNames.size()));
    if (!e.frameNames.empty()) {
        putU16(out, e.framePeriodMs);
        putU16(out, e.overlayMode);
        for (const std::string& frame : e.frameNames) putString(out, frame);
    }
    for (uint16_t v : {e.mipmaps, e.greyMap, e.constantAlpha, e.luminanceAlpha, e.alphaValue, e.colorKey, e.keyRed,
                       e.keyGreen, e.keyBlue})
        putU16(out, v);
    putU32(out, static_cast<uint32_t>(e.payload.size()));
}

}  // namespace

Painter flat(Colour c) {
    return [c](int, int) { return c; };
}

std::vector<uint8_t> bmpPayload(int width, int height, const Painter& paint) {
    // Rows are padded to a multiple of 4; width 5 gives 15 pixel bytes, padded to 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // 54 bytes is the 14-byte file header plus the 40-byte info header, and the pixels start right
    // after them.
    putU32(out, 54 + rowBytes * height);
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, 54);
    putU32(out, 40);
    putU32(out, width);
    putU32(out, height);
    putU16(out, 1);
    putU16(out, 24);
    for (int i = 0; i < 6; ++i) putU32(out, 0);
    // Rows are written bottom first, so picture row height-1 comes first, and each pixel is stored
    // as B, G, R.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Colour c = paint(x, y);
            out.insert(out.end(), {c.b, c.g, c.r});
        }
        // Pads the row that was just written, adding rowBytes - width*3 zero bytes.
        out.resize(out.size() + rowBytes - width * 3, 0);
    }
    return out;
}

// Unlike the BMP writer, this gathers rows top first as R, G, B before encoding.
std::vector<uint8_t> bwlPayload(int width, int height, const Painter& paint) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Colour c = paint(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    }
    std::vector<uint8_t> stream = bwl::encode(rgb.data(), width, height, 3);
    std::vector<uint8_t> out;
    // The wrapper's first field is the encoded stream's byte count, not the payload's total size.
    putU32(out, static_cast<uint32_t>(stream.size()));
    putU16(out, width);
    putU16(out, height);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<uint8_t> buildPack(const std::vector<PackEntrySpec>& entries, int countOverride) {
    std::vector<uint8_t> out;
    putU16(out, countOverride >= 0 ? countOverride : static_cast<uint32_t>(entries.size()));
    for (const PackEntrySpec& e : entries) putHeader(out, e);
    for (const PackEntrySpec& e : entries) out.insert(out.end(), e.payload.begin(), e.payload.end());
    return out;
}

PackEntrySpec plainEntry(const std::string& name, int width, int height, Colour colour) {
    PackEntrySpec e;
    e.name = name;
    // Only a final 'L' chooses BWL, and an empty name gives a BMP.
    bool bwl = !name.empty() && name.back() == 'L';
    e.payload = bwl ? bwlPayload(width, height, flat(colour)) : bmpPayload(width, height, flat(colour));
    return e;
}

std::vector<uint8_t> ddsVolume(uint32_t width, uint32_t height, uint32_t depth, uint32_t flags,
                               uint32_t pixelFlags, const std::function<Colour(int x, int row)>& paint) {
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    std::vector<uint8_t> header(124, 0);
    // Writes a little-endian u32 at a byte offset inside the 124-byte header.
    auto put = [&header](int offset, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, 124);
    // The fixed header flags are always set, and the caller's flags, such as kDdsVolumeFlags, are
    // added to them.
    put(4, 0x1007 | flags);
    put(8, height);
    put(12, width);
    put(20, depth);
    put(72, 32);
    put(76, 0x40 | pixelFlags);
    out.insert(out.end(), header.begin(), header.end());
    // Four bytes per pixel only when the alpha-pixels flag is given; otherwise three.
    const uint32_t bpp = (pixelFlags & kDdsAlphaPixels) ? 4 : 3;
    const uint32_t rowBytes = (width * bpp + 3) / 4 * 4;
    // Volume slices are stored one after another, so the file row runs up to height*depth.
    for (uint32_t row = 0; row < height * depth; ++row) {
        size_t start = out.size();
        for (uint32_t x = 0; x < width; ++x) {
            Colour c = paint(static_cast<int>(x), static_cast<int>(row));
            out.insert(out.end(), {c.b, c.g, c.r});
            // The alpha byte is 200 + x cut to 8 bits, so from x = 56 it wraps around.
            if (bpp == 4) out.push_back(static_cast<uint8_t>(200 + x));
        }
        // Pads from the row's own start, so the padding is right whatever paint produced.
        out.resize(start + rowBytes, 0);
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Success needs the whole buffer written and the close to succeed.
    return std::fclose(file) == 0 && ok;
}

}  // namespace test
