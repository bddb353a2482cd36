/*
 * Parses the texture pack without GL. readHeaders reads the entry count and each header through
 * readString and readHeaderBody, and records in Headers.damage the first reason an entry cannot
 * get an image. readPayload then turns one BMP or BWL payload into packed pixels in the caller's
 * Buffers, checking sides, buffer capacities and the end of the pack before it writes. When a
 * check fails after the payload's header, it skips by the payload's own stated length, so the next
 * payload still lines up. buildMipChain, expandLuminanceAlpha and makeGreyCopy then work in place
 * on those pixels.
 */
#include "assets/texture_pack.h"

#include <algorithm>
#include <cstring>

#include "assets/resource_stream.h"
#include "bwl/bwl_decoder.h"

namespace texture_pack {

namespace {

// BMP payloads store 3 bytes per pixel, blue first; readBmp swaps them to red first.
constexpr int kBmpBytesPerPixel = 3;

int readU16(ResourceStream& stream) { return stream.readU16(); }

// Reads a header past its name into a scratch or a kept slot.
void readHeaderBody(ResourceStream& stream, TextureEntry& e, char (*frameNames)[kFrameNameBytes],
                    const char*& damage) {
    e.reserved1 = readU16(stream);
    e.reserved2 = static_cast<int>(stream.readU32());
    e.reserved3 = readU16(stream);
    e.reserved4 = static_cast<int>(stream.readU32());
    e.frameCount = readU16(stream);
    // Only an entry with frames carries a period, an overlay mode and frame names; for the others
    // these fields stay 0 from the reset in readHeaders.
    if (e.frameCount != 0) {
        e.framePeriodMs = readU16(stream);
        e.overlayMode = readU16(stream);
        char scratch[kFrameNameBytes];
        for (int k = 0; k < e.frameCount; ++k) {
            // Frames past kMaxFrames are still read, into scratch, so the stream stays aligned for
            // the next header; only the first 32 names are kept.
            char* field = k < kMaxFrames ? frameNames[k] : scratch;
            // Each check tests damage == nullptr, so only the first problem of an entry is
            // recorded.
            if (!readString(stream, field, kFrameNameBytes) && damage == nullptr) damage = "overlay frame name longer than 19 characters";
        }
        if (e.frameCount > kMaxFrames && damage == nullptr) damage = "more than 32 overlay frames";
        if (e.frameCount > 1 && e.framePeriodMs == 0 && damage == nullptr) damage = "overlay frame period of 0 ms";
    }
    e.mipmaps = readU16(stream);
    e.greyMap = readU16(stream);
    e.constantAlpha = readU16(stream);
    e.luminanceAlpha = readU16(stream);
    int alphaValue = readU16(stream);
    // The alpha value is always consumed but kept only when constantAlpha is exactly 1; otherwise
    // it is 0.
    e.alphaValue = e.constantAlpha == 1 ? alphaValue : 0;
    e.colorKey = readU16(stream);
    e.keyRed = readU16(stream);
    e.keyGreen = readU16(stream);
    e.keyBlue = readU16(stream);
    stream.readU32();  // payloadLength: the payloads delimit themselves
    // A damaged entry never binds an overlay it could not store.
    if (damage != nullptr) e.frameCount = 0;
}

// Payload extents reach far past any pack; skipping this much always fails.
constexpr uint64_t kBeyondAnyPack = INT64_MAX / 2;

struct BmpGeometry {
    // The sides are 64-bit so that width * 3 and rowBytes * height cannot overflow for any 32-bit
    // side read from the header.
    uint64_t width = 0, height = 0;
    uint64_t rowBytes = 0;  // stored row, padded to 4 bytes
    uint64_t pixelBytes() const {
        // The product saturates at kBeyondAnyPack instead of wrapping, so an absurd header makes
        // the skip fail the stream rather than land inside the pack.
        return height != 0 && rowBytes > kBeyondAnyPack / height ? kBeyondAnyPack : rowBytes * height;
    }
};

// Reads the 54 header bytes; only width and height matter.
BmpGeometry readBmpHeader(ResourceStream& stream) {
    stream.skip(2 + 4 + 2 + 2 + 4 + 4);  // 'B' 'M', file size, reserved, offset, info size
    BmpGeometry g;
    g.width = stream.readU32();
    g.height = stream.readU32();
    stream.skip(2 + 2 + 4 + 4 + 4 + 4 + 4 + 4);  // planes .. important colours
    // Rows are padded to a multiple of 4 bytes: for a width of 5, the 15 colour bytes are stored
    // as (15 + 3) / 4 * 4 = 16.
    g.rowBytes = (g.width * kBmpBytesPerPixel + 3) / 4 * 4;
    return g;
}

Image failed(const char* problem) {
    Image image;
    image.problem = problem;
    return image;
}

Image readBmp(ResourceStream& stream, const PayloadRequest& request, const Buffers& buffers) {
    BmpGeometry g = readBmpHeader(stream);
    // There are 3 output bytes without alpha and 4 with one. When the caller later widens the
    // pixels to RGBA in place, the capacity check reserves 4 bytes a pixel anyway.
    int outBytes = request.alpha == AlphaSource::None ? 3 : 4;
    int bufferBytes = request.widensToRgba ? 4 : outBytes;
    if (stream.failed()) return failed("BMP header runs past the end of the pack");
    // The checks run in this order: sides, then buffer capacity, then the end of the pack. Each
    // failure skips pixelBytes, which fails the stream when the pixels would run past its end.
    if (g.width > kMaxImageSide || g.height > kMaxImageSide) {
        stream.skip(static_cast<int64_t>(g.pixelBytes()));
        return failed("BMP side beyond 65535 pixels");
    }
    // With both sides at most 65535, this product fits easily in 64 bits.
    if (g.width * g.height * bufferBytes > buffers.pixelCapacity) {
        stream.skip(static_cast<int64_t>(g.pixelBytes()));
        return failed("BMP image larger than the pixel buffer");
    }
    if (g.pixelBytes() > stream.remaining()) {
        stream.skip(static_cast<int64_t>(g.pixelBytes()));
        return failed("BMP pixels run past the end of the pack");
    }
    uint8_t* out = buffers.pixels;
    for (uint64_t row = 0; row < g.height; ++row) {
        // Each span covers the padded row; only the first width * 3 bytes are used.
        const uint8_t* in = stream.readSpan(g.rowBytes);
        for (uint64_t n = 0; n < g.width; ++n, in += 3) {
            uint8_t r = in[2], gr = in[1], b = in[0];
            *out++ = r;
            *out++ = gr;
            *out++ = b;
            // Colour keying gives alpha 0 only to an exact match of all three key components, and
            // 255 to every other pixel.
            if (request.alpha == AlphaSource::ColourKey) {
                bool keyed = r == request.keyRed && gr == request.keyGreen && b == request.keyBlue;
                *out++ = keyed ? 0 : 255;
            } else if (request.alpha == AlphaSource::Constant) {
                *out++ = request.constantAlpha;
            }
        }
    }
    Image image;
    image.width = static_cast<int>(g.width);
    image.height = static_cast<int>(g.height);
    image.format = outBytes == 4 ? PixelFormat::Rgba : PixelFormat::Rgb;
    return image;
}

// The decoded stream must be exactly the w x h BGR image the wrapper states:
// the upload reads that many bytes from the pixel buffer.
const char* checkBwlHeader(const uint8_t* stream, size_t size, int width, int height, const bwl::BwlDecoder& decoder,
                           size_t capacity, bool widensToRgba) {
    // The inner stream's header must agree with the wrapper's sizes, because the upload trusts the
    // wrapper's width and height.
    bwl::BwlHeader header;
    bwl::DecodeResult result = bwl::readHeader(stream, size, &header);
    if (!result.ok()) return result.message;
    if (header.width != static_cast<uint32_t>(width) || header.height != static_cast<uint32_t>(height))
        return "BWL stream size differs from its pack entry";
    size_t bytes = decoder.outputByteCountFor(header);
    // For example, a 64 x 32 entry must decode to 64 * 32 * 3 = 6144 bytes.
    if (bytes != static_cast<size_t>(width) * height * 3) return "BWL stream is not a 24-bit colour image";
    if ((widensToRgba ? bytes / 3 * 4 : bytes) > capacity) return "BWL image larger than the pixel buffer";
    return nullptr;
}

Image readBwl(ResourceStream& stream, const PayloadRequest& request, const Buffers& buffers) {
    // The BWL wrapper holds a u32 byte count and u16 width and height; the compressed stream
    // follows.
    uint32_t byteCount = stream.readU32();
    int width = readU16(stream);
    int height = readU16(stream);
    if (stream.failed()) return failed("BWL header runs past the end of the pack");
    // An oversized stream is skipped by its stated count, so the next payload still lines up.
    if (byteCount > buffers.compressedCapacity) {
        stream.skip(byteCount);
        return failed("BWL stream larger than the compressed buffer");
    }
    if (!stream.readBytes(buffers.compressed, byteCount)) return failed("BWL stream runs past the end of the pack");

    bwl::BwlDecoder decoder;
    decoder.setBgrOutput(true);
    decoder.setOutputBitDepth(0);
    if (const char* problem = checkBwlHeader(buffers.compressed, byteCount, width, height, decoder,
                                             buffers.pixelCapacity, request.widensToRgba))
        return failed(problem);
    // The decoder writes BGR, so the image is marked Bgr rather than Rgb.
    bwl::DecodeResult result = decoder.decode(buffers.compressed, byteCount, buffers.pixels, buffers.pixelCapacity);
    if (!result.ok()) return failed(result.message);
    Image image;
    image.width = width;
    image.height = height;
    image.format = PixelFormat::Bgr;
    return image;
}

}  // namespace

// Reads up to the NUL or a stream failure. Bytes beyond fieldBytes - 1 are consumed but dropped,
// and the field is always NUL-terminated. For fieldBytes 20, a 25-character string keeps 19
// characters and returns false.
bool readString(ResourceStream& stream, char* field, int fieldBytes) {
    int length = 0;
    bool fits = true;
    for (;;) {
        uint8_t c = stream.readU8();
        if (c == 0 || stream.failed()) break;
        if (length < fieldBytes - 1) {
            field[length++] = static_cast<char>(c);
        } else {
            fits = false;
        }
    }
    field[length] = '\0';
    return fits;
}

void readHeaders(ResourceStream& stream, Headers& headers) {
    headers.declaredCount = stream.readU16();
    headers.count = 0;
    TextureEntry scratchEntry;
    char scratchName[kNameBytes];
    char scratchFrames[kMaxFrames][kFrameNameBytes];
    // A failed stream ends the loop, so a pack cut inside its headers stops here.
    for (int i = 0; i < headers.declaredCount && !stream.failed(); ++i) {
        // Headers past kMaxEntries are parsed into scratch storage only, so the payloads after
        // them can still be found.
        bool kept = i < kMaxEntries;
        TextureEntry& e = kept ? headers.entries[i] : scratchEntry;
        char* name = kept ? headers.names[i] : scratchName;
        const char* damage = nullptr;
        // The reset zeroes every field the header does not carry, such as width, height, and the
        // frame fields of frameless entries.
        e = TextureEntry{};
        e.type = readU16(stream);
        if (!readString(stream, name, kNameBytes)) damage = "name longer than 99 characters";
        readHeaderBody(stream, e, kept ? headers.frameNames[i] : scratchFrames, damage);
        // count grows only for a header read in full, so entries 0..count-1 are exactly the
        // complete, kept ones.
        if (kept && !stream.failed()) {
            headers.damage[i] = damage;
            headers.count = i + 1;
        }
    }
}

// An empty name is never treated as BWL.
bool isBwlName(const char* name) {
    size_t length = std::strlen(name);
    return length > 0 && name[length - 1] == 'L';
}

Image readPayload(ResourceStream& stream, const PayloadRequest& request, const Buffers& buffers) {
    // An alpha request on a BWL payload is refused, but the payload is still skipped to keep later
    // entries aligned.
    if (request.bwl && request.alpha != AlphaSource::None) {
        skipPayload(stream, true);
        return failed("alpha readers take BMP payloads only");
    }
    return request.bwl ? readBwl(stream, request, buffers) : readBmp(stream, request, buffers);
}

// Reads the same wrapper or header the readers use; the BWL sides are 16-bit, so their product
// cannot overflow.
uint64_t skipPayload(ResourceStream& stream, bool bwl) {
    uint64_t pixels;
    if (bwl) {
        uint32_t byteCount = stream.readU32();
        int width = readU16(stream);
        int height = readU16(stream);
        pixels = uint64_t(width) * uint64_t(height);
        stream.skip(static_cast<int64_t>(byteCount));
    } else {
        BmpGeometry g = readBmpHeader(stream);
        pixels = g.width * g.height;
        stream.skip(static_cast<int64_t>(g.pixelBytes()));
    }
    return stream.failed() ? 0 : pixels;
}

void expandLuminanceAlpha(uint8_t* pixels, int width, int height) {
    // Pixel i's RGBA bytes 4i..4i+3 overlap RGB source bytes of later pixels. Walking from the
    // last pixel down reads every source before it is overwritten.
    for (int64_t i = static_cast<int64_t>(width) * height - 1; i >= 0; --i) {
        const uint8_t* rgb = pixels + i * 3;
        // The grey level rounds down. A black texel gets alpha 255 and a white one alpha 0.
        int grey = (rgb[0] + rgb[1] + rgb[2]) / 3;
        uint8_t* rgba = pixels + i * 4;
        rgba[3] = static_cast<uint8_t>(255 - grey);
        rgba[0] = rgba[1] = rgba[2] = 0;
    }
}

namespace {

bool isPowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

void halveLevel(const uint8_t* src, int width, int height, int components, uint8_t* dst) {
    // A side of 1 stays 1 while the other side halves.
    const int halfWidth = width > 1 ? width / 2 : 1, halfHeight = height > 1 ? height / 2 : 1;
    const size_t row = size_t(width) * components;
    for (int y = 0; y < halfHeight; ++y) {
        for (int x = 0; x < halfWidth; ++x) {
            for (int k = 0; k < components; ++k, ++dst) {
                // Four texels are averaged with +2 rounding to nearest. Once a side is 1, two
                // adjacent texels are averaged rounding down: 255 and 0 give 127.
                if (width > 1 && height > 1) {
                    const uint8_t* t = src + 2 * y * row + size_t(2 * x) * components + k;
                    *dst = uint8_t((t[0] + t[components] + t[row] + t[row + components] + 2) / 4);
                } else {
                    // With width 1 a row is one texel, so the step of 2 * y texels moves down two
                    // rows; with height 1 it moves across two texels.
                    const uint8_t* t = src + size_t(2 * (x + y)) * components + k;  // one of x, y is 0
                    *dst = uint8_t((t[0] + t[components]) / 2);
                }
            }
        }
    }
}

}  // namespace

int buildMipChain(uint8_t* pixels, size_t capacity, int width, int height, int components) {
    constexpr int kLargestSide = 8192;
    // Only power-of-two sides up to 8192 get a chain; otherwise nothing is written and 0 is
    // returned.
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height) || width > kLargestSide || height > kLargestSide) return 0;
    size_t total = 0;
    // This first loop only totals the chain, so nothing is written unless all of it fits. For 4 x
    // 2 RGB: 24 + 6 + 3 = 33 bytes over 3 levels.
    for (int w = width, h = height;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        total += size_t(w) * h * components;
        if (w == 1 && h == 1) break;
    }
    if (total > capacity) return 0;
    int levels = 1;
    for (int w = width, h = height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2), ++levels) {
        // Each level starts right after the one before, so the chain is contiguous from level 0.
        uint8_t* next = pixels + size_t(w) * h * components;
        halveLevel(pixels, w, h, components, next);
        pixels = next;
    }
    return levels;
}

void makeGreyCopy(const uint8_t* pixels, int width, int height, int bytesPerPixel, uint8_t* grey) {
    int64_t count = static_cast<int64_t>(width) * height;
    // Only the first three bytes of each pixel count; a fourth alpha byte is ignored. grey must
    // hold width * height bytes.
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* rgb = pixels + i * bytesPerPixel;
        grey[i] = static_cast<uint8_t>((rgb[0] + rgb[1] + rgb[2]) / 3);
    }
}

}  // namespace texture_pack
