// The texture pack's format, parsed without GL: the entry headers (all of
// them come before the first payload) and the payload readers that turn one
// BMP or BWL payload into tightly packed pixels. Every limit is checked at
// this boundary; a reader that meets a damaged payload reports it and leaves
// the stream past the payload's own length, so later entries still line up.
// Depends on the resource stream and the BWL decoder.
#pragma once
#include <cstddef>
#include <cstdint>

class ResourceStream;

// One pack entry's header fields, as signed 32-bit integers, plus the size of
// the image the loader decoded for it.
struct TextureEntry {
    int type, reserved1, reserved2, reserved3, reserved4;
    int frameCount, framePeriodMs, overlayMode;
    int mipmaps, greyMap, constantAlpha, luminanceAlpha, alphaValue;
    int width, height;
    int colorKey, keyRed, keyGreen, keyBlue;
};

namespace texture_pack {

inline constexpr int kMaxEntries = 500;
inline constexpr int kNameBytes = 100;        // 99 characters and the NUL
inline constexpr int kMaxFrames = 32;
inline constexpr int kFrameNameBytes = 20;    // 19 characters and the NUL
inline constexpr int kCubeMapType = 11;
inline constexpr int kCubeFaces = 6;
inline constexpr size_t kPixelBytes = 800 * 512 * 3;
inline constexpr size_t kCompressedBytes = 1048676;
inline constexpr int kBmpHeaderBytes = 54;
// Widest and tallest image accepted (the BWL wrapper's sizes are u16 too).
inline constexpr uint32_t kMaxImageSide = 65535;

// Copies a NUL-terminated string from the stream into a field of fieldBytes,
// always consuming it up to its NUL. A longer string is cut to fit and
// reported by returning false.
bool readString(ResourceStream& stream, char* field, int fieldBytes);

struct Headers {
    int declaredCount = 0;  // the count the pack states
    int count = 0;          // entries whose headers were read completely and are kept
    TextureEntry entries[kMaxEntries];
    char names[kMaxEntries][kNameBytes];
    char frameNames[kMaxEntries][kMaxFrames][kFrameNameBytes];
    // Why an entry cannot get an image (null when it can).
    const char* damage[kMaxEntries];
};

// Reads the count and every header. Headers past kMaxEntries are read and
// dropped so the payloads can still be found. A pack that ends inside its
// headers keeps the complete ones and leaves the stream failed.
void readHeaders(ResourceStream& stream, Headers& headers);

// A name whose last character is 'L' holds a BWL payload.
bool isBwlName(const char* name);

// How a payload becomes pixels.
enum class PixelFormat { Rgb, Bgr, Rgba };
enum class AlphaSource { None, ColourKey, Constant };

struct PayloadRequest {
    bool bwl = false;              // BWL payload, else BMP
    AlphaSource alpha = AlphaSource::None;  // BMP only: 4-byte pixels with this alpha
    uint8_t keyRed = 0, keyGreen = 0, keyBlue = 0;
    uint8_t constantAlpha = 255;
    bool widensToRgba = false;     // the caller turns the pixels into RGBA in place
};

struct Buffers {
    uint8_t* pixels;
    size_t pixelCapacity;
    uint8_t* compressed;
    size_t compressedCapacity;
};

struct Image {
    const char* problem = nullptr;  // null when the pixels are valid
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::Rgb;

    bool ok() const { return problem == nullptr; }
};

// Reads one payload into buffers.pixels. On any problem the image is not
// valid and the stream stands after the payload (or has failed).
Image readPayload(ResourceStream& stream, const PayloadRequest& request, const Buffers& buffers);
// Skips one payload by the length its own header gives; returns the
// number of pixels the header states (0 when it cannot be read).
uint64_t skipPayload(ResourceStream& stream, bool bwl);

// Turns w x h RGB pixels, in place, into RGBA black with alpha 255 - grey.
// The buffer must hold w x h x 4 bytes.
void expandLuminanceAlpha(uint8_t* pixels, int width, int height);
// The mipmap chain gluBuild2DMipmaps makes of a power-of-two image: each
// level halves the one before, averaging 2 x 2 texels rounded to nearest
// and, once a side is 1, pairs rounded down. Writes levels 1, 2, ... right
// after level 0 in pixels and returns the number of levels including level
// 0; returns 0 (nothing written) when a side is not a power of two or above
// 8192, or the chain would not fit in capacity bytes.
int buildMipChain(uint8_t* pixels, size_t capacity, int width, int height, int components);

// Writes the (r + g + b) / 3 grey level of each pixel (3 or 4 bytes, colour
// first) to grey.
void makeGreyCopy(const uint8_t* pixels, int width, int height, int bytesPerPixel, uint8_t* grey);

}  // namespace texture_pack
