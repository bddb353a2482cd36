// Asset files built in memory for the asset tests: small texture packs and
// DDS volumes. Unlike the pack builder's writer this one checks no limit, so
// tests can also write the damaged files the loaders must survive.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

struct Colour {
    uint8_t r, g, b;
};
// The colour of picture pixel (x, y), y counted from the top.
using Painter = std::function<Colour(int x, int y)>;
Painter flat(Colour c);

struct PackEntrySpec {
    uint16_t type = 0;
    std::string name;
    std::vector<std::string> frameNames;  // overlay sequence when not empty
    uint16_t framePeriodMs = 0;
    uint16_t overlayMode = 0;
    uint16_t mipmaps = 0, greyMap = 0, constantAlpha = 0, luminanceAlpha = 0, alphaValue = 0;
    uint16_t colorKey = 0, keyRed = 0, keyGreen = 0, keyBlue = 0;
    std::vector<uint8_t> payload;
};

// A complete 24-bit BMP file, rows bottom first, padded to 4 bytes.
std::vector<uint8_t> bmpPayload(int width, int height, const Painter& paint);
// The pack's BWL wrapper (byteCount, width, height) around an encoded stream.
std::vector<uint8_t> bwlPayload(int width, int height, const Painter& paint);

// count (or countOverride), the headers, then the payloads.
std::vector<uint8_t> buildPack(const std::vector<PackEntrySpec>& entries, int countOverride = -1);

// An ordinary BMP entry (or BWL when the name ends in 'L') of one colour.
PackEntrySpec plainEntry(const std::string& name, int width, int height, Colour colour);

// A DDS volume: magic, 124-byte header, then depth x height rows of BGR(A)
// padded to 4 bytes. paint(x, row) gives the colour of pixel x in file row
// `row` (slice * height + y); alpha is 200 + x.
inline constexpr uint32_t kDdsVolumeFlags = 0x800000;
inline constexpr uint32_t kDdsAlphaPixels = 0x1;
inline constexpr uint32_t kDdsFourCc = 0x4;
std::vector<uint8_t> ddsVolume(uint32_t width, uint32_t height, uint32_t depth, uint32_t flags,
                               uint32_t pixelFlags, const std::function<Colour(int x, int row)>& paint);

// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace test
